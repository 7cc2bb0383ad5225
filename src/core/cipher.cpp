/*
 * Enciphers short texts with libsodium's secretbox so that equal text under an equal key gives
 * equal output, and supplies the keys for that. Mdl_Encipher derives a 32-byte key from the key
 * text, takes the nonce from a keyed hash of the text, and emits nonce plus sealed text in
 * unpadded URL-safe Base64. Mdl_Decipher undoes these steps and rejects anything that fails
 * authentication. The key getters read machine-wide settings or the installation's key file.
 */
#include "core/cipher.h"
#include "core/globals.h"
#include "core/serversettings.h"
#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <sodium.h>

namespace {
void ensureSodium()
{
    // The function-local static runs sodium_init once per process, before the first libsodium call
    // here.
    static const bool ok = sodium_init() >= 0;
    Q_UNUSED(ok);
}

QByteArray deriveKey(const QString &key)
{
    QByteArray k(crypto_secretbox_KEYBYTES, 0);
    const QByteArray in = key.toUtf8();
    // A fixed text serves as the hash key, so this derivation differs from any other hash of the
    // same key text; the size leaves out the closing NUL.
    static const unsigned char ctx[] = "charitybox-cipher-key";
    crypto_generichash(reinterpret_cast<unsigned char *>(k.data()), k.size(),
                       reinterpret_cast<const unsigned char *>(in.constData()), in.size(),
                       ctx, sizeof ctx - 1);
    return k;
}
} // namespace

// Synthetic nonce: a keyed hash of the text, so equal texts give equal output
// and the nonce never repeats for different texts under one key.
QString Mdl_Encipher(const QString &text, const QString &key)
{
    ensureSodium();
    const QByteArray k = deriveKey(key);
    const QByteArray m = text.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, 0);
    crypto_generichash(reinterpret_cast<unsigned char *>(nonce.data()), nonce.size(),
                       reinterpret_cast<const unsigned char *>(m.constData()), m.size(),
                       reinterpret_cast<const unsigned char *>(k.constData()), k.size());
    // Room for the text plus the 16-byte authenticator.
    QByteArray c(m.size() + crypto_secretbox_MACBYTES, 0);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(c.data()),
                          reinterpret_cast<const unsigned char *>(m.constData()), m.size(),
                          reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(k.constData()));
    // The output is the 24-byte nonce followed by the sealed text. A 5-byte text gives 24 + 16 + 5
    // = 45 bytes, which is exactly 60 Base64 characters with no padding.
    return QString::fromLatin1((nonce + c).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool Mdl_Decipher(const QString &cipher, const QString &key, QString *plain)
{
    ensureSodium();
    const auto r = QByteArray::fromBase64Encoding(cipher.trimmed().toLatin1(),
                                                  QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // Fewer than 40 bytes cannot hold both a nonce and an authenticator, so such input is refused
    // before any decryption.
    if (!r || r.decoded.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    const QByteArray k = deriveKey(key);
    const QByteArray nonce = r.decoded.left(crypto_secretbox_NONCEBYTES);
    const QByteArray c = r.decoded.mid(crypto_secretbox_NONCEBYTES);
    QByteArray m(c.size() - crypto_secretbox_MACBYTES, 0);
    // Fails on a wrong key or on any changed byte, and then nothing is written to plain.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(m.data()),
                                   reinterpret_cast<const unsigned char *>(c.constData()), c.size(),
                                   reinterpret_cast<const unsigned char *>(nonce.constData()),
                                   reinterpret_cast<const unsigned char *>(k.constData())) != 0)
        return false;
    if (plain)
        *plain = QString::fromUtf8(m);
    return true;
}

static QString keySetting(const char *name, const char *def)
{
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), QStringLiteral("CharityBox"));
    return s.value(QStringLiteral("Keys/") + QLatin1String(name), QString::fromLatin1(def)).toString();
}

QString Key_Settings_File_Shared() { return keySetting("SettingsFile", "Morlen"); }

QString Key_Settings_File()
{
    const QString path = Program_Path(QStringLiteral("Setting.Key"));
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QString key = QString::fromLatin1(f.readAll()).trimmed();
        // A file holding fewer than 32 characters is not used: a new key is made and written over
        // it.
        if (key.size() >= 32)
            return key;
        f.close();
    }
    ensureSodium();
    QByteArray raw(32, 0);
    randombytes_buf(raw.data(), size_t(raw.size()));
    // The 32 random bytes become 44 Base64 characters, and that text itself is what is returned as
    // the key.
    const QByteArray key = raw.toBase64();
    // A key that cannot be kept would leave the file it enciphers unreadable.
    if (!Write_Private_File(path, key + "\n"))
        return QString();
    return QString::fromLatin1(key);
}
QString Key_Computer_Names() { return keySetting("ComputerNames", "Pavlon"); }
