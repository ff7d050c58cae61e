/*
 * Writes a self-signed certificate and private key to the given paths unless both files already
 * exist. A P-256 key is made, then a certificate for localhost and the loopback addresses that it
 * signs itself. Both are written as PEM. Owned frees the OpenSSL objects on every return path, and
 * each failure comes back as a Status message.
 */
#include "selfsigned.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace Server {

namespace {

// Owned releases its pointer with the matching OpenSSL free function when it leaves scope, so the
// early returns below leak nothing.
template <typename T, void (*Free)(T*)> struct Owned
{
    T* p = nullptr;
    ~Owned()
    {
        if (p)
            Free(p);
    }
};

bool AddExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// With key true, the private key is written unencrypted; otherwise the certificate. A failed write
// gives empty bytes.
QByteArray ToPem(bool key, EVP_PKEY* pkey, X509* cert)
{
    Owned<BIO, BIO_free_all> bio{BIO_new(BIO_s_mem())};
    const int ok = key ? PEM_write_bio_PrivateKey(bio.p, pkey, nullptr, nullptr, 0, nullptr, nullptr)
                       : PEM_write_bio_X509(bio.p, cert);
    if (!ok)
        return QByteArray();
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.p, &data);
    return QByteArray(data, qsizetype(size));
}

} // namespace

Status EnsureSelfSignedCertificate(const QString& certPath, const QString& keyPath)
{
    // Both files must exist to be reused; if either is missing, both are made anew and
    // overwritten.
    if (QFileInfo::exists(certPath) && QFileInfo::exists(keyPath))
        return Status::Success();
    Owned<EVP_PKEY, EVP_PKEY_free> pkey{EVP_EC_gen("P-256")};
    Owned<X509, X509_free> cert{X509_new()};
    if (!pkey.p || !cert.p)
        return Status::Failure(QStringLiteral("Could not make a key for the certificate."));
    // Version value 2 means an X.509 v3 certificate, which the extensions below require.
    X509_set_version(cert.p, 2);
    // Current seconds serve as the serial, so certificates made at different times get different
    // serials.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.p), long(QDateTime::currentSecsSinceEpoch()));
    // Valid from an hour before now, so a client clock slightly behind still accepts it, and for
    // 825 days after.
    X509_gmtime_adj(X509_getm_notBefore(cert.p), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.p), 60L * 60 * 24 * 825);
    X509_set_pubkey(cert.p, pkey.p);
    X509_NAME* name = X509_get_subject_name(cert.p);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("markwright-server (self-signed)"), -1,
                               -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed.
    X509_set_issuer_name(cert.p, name);
    if (!AddExtension(cert.p, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1") ||
        !AddExtension(cert.p, NID_basic_constraints, "critical,CA:FALSE") ||
        !X509_sign(cert.p, pkey.p, EVP_sha256()))
        return Status::Failure(QStringLiteral("Could not sign the certificate."));

    QFile keyFile(keyPath);
    if (!keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Status::Failure(QStringLiteral("Could not write %1").arg(keyPath));
    // The key file is set to owner read and write before the key bytes go in.
    keyFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    keyFile.write(ToPem(true, pkey.p, nullptr));
    keyFile.close();
    // If this open fails, the key file is already written, but the next run still remakes both,
    // since it checks that both exist.
    QFile certFile(certPath);
    if (!certFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Status::Failure(QStringLiteral("Could not write %1").arg(certPath));
    certFile.write(ToPem(false, nullptr, cert.p));
    return Status::Success();
}

} // namespace Server
