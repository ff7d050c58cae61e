#pragma once

#include "core/status.h"

#include <QString>

namespace Server {

// Writes a self-signed certificate for "localhost" and 127.0.0.1 and its
// private key (readable by the owner only), unless both files exist.
Status EnsureSelfSignedCertificate(const QString& certPath, const QString& keyPath);

} // namespace Server
