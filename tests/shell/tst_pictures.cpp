// Pictures in the database and the report header settings form, against a
// real server: byte-identical round trips of picture files, the size
// column, empty pictures as nulls, refused files, no files left in the
// temporary folder, and the form's load, chooser and save.
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/version.h"
#include "support/dbfixture.h"
#include "ui/frm_s_c_setting.h"
#include "ui/picture.h"
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, the checksum PNG chunks carry. 0u - (c
// & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is applied only
// then.
quint32 crc32(const QByteArray &data)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Most significant byte first, the order PNG uses for chunk lengths and CRCs.
QByteArray bigEndian(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// A valid PNG file of exactly `size` bytes: a small noisy picture and a
// comment chunk that fills it up.
QByteArray pngOfSize(int size, quint32 seed)
{
    QImage img(24, 16, QImage::Format_RGB32);
    QRandomGenerator rng(seed);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, rng.generate() | 0xFF000000u);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    // fill is the data length of the added chunk; length, type and CRC add 12 more. For example, a
    // 1500-byte encoded picture and a size of 25000 give a fill of 23488, and 1500 + 12 + 23488 =
    // 25000.
    const int fill = size - int(png.size()) - 12;   // chunk length, type and CRC take 12
    // Fewer than 8 data bytes cannot hold the keyword and its terminator, so an empty array comes
    // back. The caller's size comparison then fails.
    if (fill < 8)
        return {};
    // QByteArray("Comment", 8) includes the terminating zero that ends a tEXt keyword. The CRC is
    // computed over the type and the data, as PNG requires.
    const QByteArray body = QByteArray("tEXt") + QByteArray("Comment", 8) + QByteArray(fill - 8, 'x');
    const QByteArray chunk = bigEndian(quint32(fill)) + body + bigEndian(crc32(body));
    // The last 12 bytes are the empty IEND chunk, so inserting there keeps IEND last.
    png.insert(png.size() - 12, chunk);   // before IEND
    return png;
}

// Returns an empty string when the file cannot be opened or is written short. Callers check for
// that.
QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile f(folder + QLatin1Char('/') + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return f.fileName();
}

} // namespace

class TestPictures : public QObject, DbFixture
{
    Q_OBJECT
    QTemporaryDir files;
    // initTestCase points TMPDIR here, which QDir::tempPath reads on Unix. tempFiles() then lists
    // a folder only this run uses.
    QTemporaryDir temp;   // the temporary folder of this run

    QVariant header(const QString &column)
    {
        // The report header settings are the row with id_st -10.
        return db->scalar(QStringLiteral("SELECT %1 FROM e_dorvik.s_c_setting WHERE id_st = -10").arg(column));
    }
    QStringList tempFiles() { return QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden); }
    // A record set on a scratch row of the pictures table.
    bool openScratch(Recordset &rs, int id)
    {
        return MDL_Open_Recordset(rs, Con_H, QStringLiteral("Select * from Pic_Test Where ID = ?"), 1, {id});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before startDb so anything the start makes also uses this folder.
        qputenv("TMPDIR", temp.path().toUtf8());
        QVERIFY(startDb({.userLog = true, .upgrade = true}));
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE e_dorvik.pic_test (id integer PRIMARY KEY, pic bytea NULL, "
                                        "size_pic integer NULL)")));
    }
    void init()
    {
        // Each test starts with a fresh message recorder, user 1 and a fixed date. The user log
        // rows checked below carry these values.
        msgs.restart(6);
        ID_U_Active = 1;
        Date_Today = QStringLiteral("1402/05/07");
    }
    void cleanupTestCase() { finishDb(); }

    void roundTripIsByteIdentical_data()
    {
        QTest::addColumn<int>("size");
        // The sizes are placed around multiples of 10000 bytes. 15000 is one whole 10000 and a
        // rest, 20000 is two whole ones and nothing else, and 7000 is a rest alone.
        QTest::newRow("logo of about 25 KB") << 25000;
        QTest::newRow("one whole chunk of 10000 and a rest") << 15000;
        QTest::newRow("whole chunks of 10000 only") << 20000;
        QTest::newRow("a rest only") << 7000;
        QTest::newRow("a large logo") << 900000;
    }
    void roundTripIsByteIdentical()
    {
        QFETCH(int, size);
        const QByteArray file = pngOfSize(size, quint32(size));
        QCOMPARE(file.size(), size);
        // The temporary folder is listed before saving and loading. It must read the same
        // afterwards.
        const QStringList before = tempFiles();

        Picture_Box box;
        QVERIFY(box.setPicture_Data(file));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.pic_test; INSERT INTO e_dorvik.pic_test (id) VALUES (1)")));
        Recordset rs;
        QVERIFY(openScratch(rs, 1));
        QVERIFY(MDL_Save_Picture(&box, rs, QStringLiteral("Pic"), QStringLiteral("Size_Pic")));
        QVERIFY(MDL_Update_Recordset(rs, 0));
        // size_pic must equal the file's byte count, and pic must hold the file unchanged.
        QCOMPARE(db->scalar(QStringLiteral("SELECT size_pic FROM e_dorvik.pic_test")).toInt(), size);
        QCOMPARE(db->scalar(QStringLiteral("SELECT pic FROM e_dorvik.pic_test")).toByteArray(), file);

        Recordset back;
        QVERIFY(MDL_Open_Recordset(back, Con_H, QStringLiteral("Select * from Pic_Test Where ID = 1"), 0));
        Picture_Box shown;
        QVERIFY(MDL_Load_Picture(back, QStringLiteral("Pic"), QStringLiteral("Size_Pic"), &shown));
        QCOMPARE(shown.Picture_Data(), file);
        QCOMPARE(shown.Picture().size(), QSize(24, 16));
        QCOMPARE(tempFiles(), before);
        QVERIFY(msgs.prompts.isEmpty());
    }

    void emptyPictureStoresNullsAndLoadsNothing()
    {
        // The row starts with two bytes and a size of 2. Saving an empty box must replace both
        // with nulls.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.pic_test; "
                                        "INSERT INTO e_dorvik.pic_test VALUES (1, '\\x0102'::bytea, 2)")));
        Picture_Box empty;
        Recordset rs;
        QVERIFY(openScratch(rs, 1));
        QVERIFY(MDL_Save_Picture(&empty, rs, QStringLiteral("Pic"), QStringLiteral("Size_Pic")));
        QVERIFY(MDL_Update_Recordset(rs, 0));
        QVERIFY(db->scalar(QStringLiteral("SELECT pic IS NULL AND size_pic IS NULL FROM e_dorvik.pic_test")).toBool());

        // A row without a picture, or with bytes that are no picture, leaves
        // the shown picture alone.
        Picture_Box shown;
        const QByteArray logo = pngOfSize(3000, 3);
        QVERIFY(shown.setPicture_Data(logo));
        Recordset back;
        QVERIFY(MDL_Open_Recordset(back, Con_H, QStringLiteral("Select * from Pic_Test Where ID = 1"), 0));
        // Loading reports false and leaves the shown logo in place, for a null picture and for
        // bytes that are no picture alike.
        QVERIFY(!MDL_Load_Picture(back, QStringLiteral("Pic"), QStringLiteral("Size_Pic"), &shown));
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.pic_test SET pic = '\\x00010203'::bytea, size_pic = 4")));
        QVERIFY(MDL_Open_Recordset(back, Con_H, QStringLiteral("Select * from Pic_Test Where ID = 1"), 0));
        QVERIFY(!MDL_Load_Picture(back, QStringLiteral("Pic"), QStringLiteral("Size_Pic"), &shown));
        QCOMPARE(shown.Picture_Data(), logo);
        QVERIFY(msgs.prompts.isEmpty());
    }

    void pictureWithoutFileIsStoredAsPng()
    {
        QPixmap p(10, 6);
        p.fill(Qt::red);
        Picture_Box box;
        box.setPicture(p);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.pic_test; INSERT INTO e_dorvik.pic_test (id) VALUES (1)")));
        Recordset rs;
        QVERIFY(openScratch(rs, 1));
        QVERIFY(MDL_Save_Picture(&box, rs, QStringLiteral("Pic"), QStringLiteral("Size_Pic")));
        QVERIFY(MDL_Update_Recordset(rs, 0));
        const QByteArray stored = db->scalar(QStringLiteral("SELECT pic FROM e_dorvik.pic_test")).toByteArray();
        // The PNG signature starts with 0x89 then "PNG". A picture set without file bytes is
        // encoded as PNG, and its size is the encoded byte count.
        QVERIFY(stored.startsWith("\x89PNG"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT size_pic FROM e_dorvik.pic_test")).toInt(), stored.size());
    }

    void missingColumnIsShownAndNothingWritten()
    {
        Picture_Box box;
        QVERIFY(box.setPicture_Data(pngOfSize(2000, 5)));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.pic_test; INSERT INTO e_dorvik.pic_test (id) VALUES (1)")));
        Recordset rs;
        QVERIFY(openScratch(rs, 1));
        // Pic_Logo is not a column of pic_test. The save reports false and shows one message of
        // type 0.
        QVERIFY(!MDL_Save_Picture(&box, rs, QStringLiteral("Pic_Logo"), QStringLiteral("Size_Pic")));
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(msgs.types.value(0), 0L);
        QVERIFY(MDL_Update_Recordset(rs, 0));   // nothing changed: nothing to write
        QVERIFY(db->scalar(QStringLiteral("SELECT pic IS NULL AND size_pic IS NULL FROM e_dorvik.pic_test")).toBool());
    }

    void filesThatAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("text") << QByteArray("not a picture at all\n") << QStringLiteral("اين فايل تصوير نيست");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("اين فايل تصوير نيست");
        QTest::newRow("truncated png") << pngOfSize(5000, 9).left(40) << QStringLiteral("اين فايل تصوير نيست");
        // One byte over Picture_Max_Bytes is refused with the size message. The other rows get the
        // not-a-picture message.
        QTest::newRow("huge") << pngOfSize(int(Picture_Max_Bytes) + 1, 11) << QStringLiteral("حجم فايل تصوير");
    }
    void filesThatAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, messageStart);
        const QString path = writeFile(files.path(), QStringLiteral("refused.bin"), bytes);
        QVERIFY(!path.isEmpty());
        QByteArray read;
        QString error;
        // On refusal, read stays empty and error says why.
        QVERIFY(!Picture_File_Read(path, &read, &error));
        QVERIFY2(error.startsWith(messageStart), qPrintable(error));
        QVERIFY(read.isEmpty());
        // A file that does not exist gets the fixed read error.
        QVERIFY(!Picture_File_Read(files.path() + QStringLiteral("/missing.png"), &read, &error));
        QCOMPARE(error, QStringLiteral("فايل تصوير قابل خواندن نيست"));
    }

    // --- the report header settings form ----------------------------------------------

    void newDatabaseShowsTheDeliveredAddressAndNoLogo()
    {
        // Sets up a header row with an address and no logo.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_c_setting SET add_company = 'آدرس موسسه', pic_logo = NULL, "
                                        "size_logo = NULL")));
        frm_S_C_Setting f;
        QCOMPARE(f.objectName(), QStringLiteral("frm_S_C_Setting"));
        QCOMPARE(f.windowTitle(), QStringLiteral("تنظيمات چاپ گزارشات"));
        QCOMPARE(f.TxT_Text(0), QStringLiteral("آدرس موسسه"));
        QVERIFY(!f.Logo()->hasPicture());
    }

    void chosenLogoIsSavedWithTheAddress()
    {
        const QByteArray logo = pngOfSize(25000, 25);
        const QString path = writeFile(files.path(), QStringLiteral("logo.png"), logo);
        QStringList starts;
        // Returns the file only for the open chooser with this title. Every other dialog gets an
        // empty answer.
        Hooks::FileDialog = [&](const QString &title, const QString &start, const QString &, bool save) {
            starts << start;
            return title == QStringLiteral("انتخاب تصوير") && !save ? path : QString();
        };
        {
            frm_S_C_Setting f;
            // The first click starts the chooser in Program_Folder. The second starts it at the
            // file chosen by the first.
            f.PicI_Click();
            f.PicI_Click();
            QCOMPARE(starts, (QStringList{Program_Folder(), path}));
            QCOMPARE(f.Logo()->Picture_Data(), logo);
            // Surrounding spaces are trimmed on save, and the apostrophes inside are stored as
            // typed.
            f.Set_TxT_Text(0, QStringLiteral("  خيابان 'آزادي' پلاك ۱۲  "));
            QVERIFY(f.S_Data());
        }
        QCOMPARE(header(QStringLiteral("add_company")).toString(), QStringLiteral("خيابان 'آزادي' پلاك ۱۲"));
        QCOMPARE(header(QStringLiteral("pic_logo")).toByteArray(), logo);
        QCOMPARE(header(QStringLiteral("size_logo")).toInt(), 25000);
        // Saving updates the one existing row rather than adding a row.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_c_setting")).toInt(), 1);
        // The newest user log row must read 5/0/ followed by the form's caption.
        QCOMPARE(db->scalar(QStringLiteral("SELECT noe_su || '/' || code_su || '/' || matn_su FROM e_sumtara.user_opr "
                                           "ORDER BY id_su DESC LIMIT 1")).toString(),
                 QStringLiteral("5/0/تنظيمات چاپ گزارشات"));

        // Opened again: the stored logo, byte for byte.
        frm_S_C_Setting again;
        QCOMPARE(again.Logo()->Picture_Data(), logo);
        QVERIFY(msgs.prompts.isEmpty());
    }

    void refusedFileKeepsTheLogoAndSavesNothingHalf()
    {
        const QByteArray logo = pngOfSize(4000, 4);
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_c_setting SET add_company = 'قديم', pic_logo = NULL, "
                                        "size_logo = NULL")));
        const QString good = writeFile(files.path(), QStringLiteral("good.png"), logo);
        const QString bad = writeFile(files.path(), QStringLiteral("bad.png"), QByteArray(3000, 'z'));
        const QString huge = writeFile(files.path(), QStringLiteral("huge.png"), pngOfSize(int(Picture_Max_Bytes) + 10, 1));
        QStringList answers{good, bad, huge};
        // Each click takes the next answer: good, bad, then huge.
        Hooks::FileDialog = [&](const QString &, const QString &, const QString &, bool) { return answers.takeFirst(); };
        frm_S_C_Setting f;
        for (int i = 0; i < 3; ++i)
            f.PicI_Click();
        // Two messages, one each for the bad and the huge file. The good logo stays in the box.
        QCOMPARE(msgs.prompts.size(), 2);   // the two refused files
        QCOMPARE(f.Logo()->Picture_Data(), logo);
        f.Set_TxT_Text(0, QString(300, QChar(0x0628)));
        // The field keeps 250 of the 300 characters typed.
        QCOMPARE(f.TxT_Text(0).size(), 250);
        QVERIFY(f.S_Data());
        QCOMPARE(header(QStringLiteral("pic_logo")).toByteArray(), logo);
        QCOMPARE(header(QStringLiteral("size_logo")).toInt(), logo.size());
        QCOMPARE(header(QStringLiteral("add_company")).toString(), QString(250, QChar(0x0628)));
    }

    // A stored logo comes off by cancelling the chooser, silently, and is saved as Null.
    void cancelledChooserRemovesTheLogo()
    {
        const QByteArray logo = pngOfSize(4000, 4);
        // The logo is bound as a value on the admin connection, so the column holds exactly these
        // bytes.
        QSqlQuery q(db->admin());
        QVERIFY(q.prepare(QStringLiteral("UPDATE e_dorvik.s_c_setting SET pic_logo = ?, size_logo = ?")));
        q.addBindValue(logo);
        q.addBindValue(int(logo.size()));
        QVERIFY(q.exec());
        Hooks::FileDialog = [](const QString &, const QString &, const QString &, bool) { return QString(); };
        frm_S_C_Setting f;
        QVERIFY(f.Logo()->hasPicture());
        f.PicI_Click();
        // Cancelling the chooser removes a shown logo without any message.
        QVERIFY(!f.Logo()->hasPicture());
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(f.S_Data());
        QVERIFY(header(QStringLiteral("pic_logo")).isNull());
        QVERIFY(header(QStringLiteral("size_logo")).isNull());
    }

    void blankAddressAndNoLogoAreStoredAsEmptyAndNull()
    {
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_c_setting SET pic_logo = '\\x01'::bytea, size_logo = 1")));
        frm_S_C_Setting f;   // the stored bytes are no picture: nothing shown
        QVERIFY(!f.Logo()->hasPicture());
        f.Set_TxT_Text(0, QStringLiteral("    "));
        QVERIFY(f.S_Data());
        QCOMPARE(header(QStringLiteral("add_company")).toString(), QString());
        // A blank address is stored as an empty string, not as null.
        QVERIFY(!header(QStringLiteral("add_company")).isNull());
        QVERIFY(header(QStringLiteral("pic_logo")).isNull());
        QVERIFY(header(QStringLiteral("size_logo")).isNull());
    }

    void missingRowIsAddedOnSave()
    {
        // With no settings row, the form opens with an empty address, and saving inserts the row.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_c_setting")));
        frm_S_C_Setting f;
        QCOMPARE(f.TxT_Text(0), QString());
        f.Set_TxT_Text(0, QStringLiteral("نشاني"));
        QVERIFY(f.S_Data());
        QCOMPARE(header(QStringLiteral("add_company")).toString(), QStringLiteral("نشاني"));
    }

    void saveButtonClosesAfterSaving()
    {
        frm_S_C_Setting f;
        bool closed = false;
        // While Show_Modal runs, cmdSave is pressed and the test records whether the dialog is
        // hidden afterwards. A dialog still visible is rejected so that Show_Modal returns.
        Hooks::Modal = [&](QDialog *d) {
            Form_Press(d, QStringLiteral("cmdSave"));
            closed = !d->isVisible();
            if (d->isVisible())
                d->reject();
        };
        Show_Modal(&f);
        QVERIFY(closed);
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
