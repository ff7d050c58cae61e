#pragma once

#include <QString>

// Where the account password and the recovery answer are kept. The system
// keychain when there is one; otherwise they stay in the master file, which
// is then written readable by its owner only.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    // False when no keychain can be reached: the caller keeps the secret in
    // the master file.
    virtual bool Available() = 0;
    virtual bool Write(const QString& key, const QString& value) = 0;
    // Nothing stored gives an empty text.
    virtual QString Read(const QString& key) = 0;
};

// A store that never has a keychain.
class NoSecretStore : public SecretStore
{
public:
    bool Available() override { return false; }
    bool Write(const QString&, const QString&) override { return false; }
    QString Read(const QString&) override { return QString(); }
};

// The system keychain (through QtKeychain when the build has it). Reports
// unavailable when no keychain answers.
class KeychainSecretStore : public SecretStore
{
public:
    explicit KeychainSecretStore(const QString& service);
    bool Available() override;
    bool Write(const QString& key, const QString& value) override;
    QString Read(const QString& key) override;

private:
    QString m_service;
    int m_available = -1; // unknown until first asked
};
