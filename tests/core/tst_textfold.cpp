// The folds of typed text: digits of the three digit sets, and the two
// writings of yeh and kaf, in the program and in the database's fold_yk
// as the upgrade makes it.
#include "core/textfold.h"
#include "core/upgrade.h"
#include "support/schemafixture.h"

namespace {

QString u(const char16_t *s) { return QString::fromUtf16(s); }

} // namespace

class TestTextFold : public QObject
{
    Q_OBJECT
    SchemaFixture f;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.startDb({.answer = 6}));
        // The whole upgrade, on the delivered schemas.
        QCOMPARE(Mdl_Update_DataBase(QString()), Upgrade::Newest_Date());
        QCOMPARE(f.errorWindows, 0);
        QCOMPARE(f.log("Error.log"), QString());
    }
    void cleanupTestCase() { f.finishDb(); }

    void digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ascii stays") << QStringLiteral("-12.5e3") << QStringLiteral("-12.5e3");
        QTest::newRow("persian") << u(u"\u06F0\u06F1\u06F2\u06F3\u06F4\u06F5\u06F6\u06F7\u06F8\u06F9")
                                 << QStringLiteral("0123456789");
        QTest::newRow("arabic-indic") << u(u"\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669")
                                      << QStringLiteral("0123456789");
        QTest::newRow("mixed in a text") << u(u"\u06A9\u062F \u06F1\u06623/\u06F0\u0665")
                                         << u(u"\u06A9\u062F 123/05");
        // The neighbours of both ranges, and the Arabic decimal and group
        // separators, are no digits.
        QTest::newRow("neighbours") << u(u"\u06EF\u06FA\u065F\u066A\u066B\u066C") << u(u"\u06EF\u06FA\u065F\u066A\u066B\u066C");
    }
    void digits()
    {
        QFETCH(QString, text);
        QFETCH(QString, ascii);
        QCOMPARE(Ascii_Digits(text), ascii);
        for (int i = 0; i < text.size(); ++i)
            QCOMPARE(Ascii_Digit(text.at(i).unicode()), int(ascii.at(i).unicode()));
    }

    // Typed text keeps its letters, the joiners and (in boxes of several
    // lines) its line breaks; control characters and the explicit
    // direction controls are dropped.
    void entryText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("kept");
        QTest::newRow("tab, 0x01, DEL") << QStringLiteral("a\tb\x01" "c\x7F" "d") << false << QStringLiteral("abcd");
        QTest::newRow("C1 controls") << u(u"a\u0085b\u009Fc") << false << QStringLiteral("abc");
        QTest::newRow("override") << u(u"\u0639\u202E\u0644\u064A\u202C") << false << u(u"\u0639\u0644\u064A");
        QTest::newRow("embeddings") << u(u"\u202Aa\u202Bb\u202Dc") << false << QStringLiteral("abc");
        QTest::newRow("isolates") << u(u"\u2066a\u2067b\u2068c\u2069") << false << QStringLiteral("abc");
        QTest::newRow("marks") << u(u"a\u200Eb\u200Fc\u061Cd") << false << QStringLiteral("abcd");
        QTest::newRow("joiners stay") << u(u"\u0645\u06CC\u200C\u0631\u0648\u0645\u200D") << false
                                      << u(u"\u0645\u06CC\u200C\u0631\u0648\u0645\u200D");
        QTest::newRow("line break in one line") << QStringLiteral("a\nb\r\nc") << false << QStringLiteral("abc");
        QTest::newRow("line breaks in lines") << QStringLiteral("a\nb\r\nc\t") << true << QStringLiteral("a\nb\nc");
        QTest::newRow("neighbours stay") << u(u"\u200B\u2010\u2029\u206A \u00A0") << false
                                         << u(u"\u200B\u2010\u2029\u206A \u00A0");
    }
    void entryText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, lines);
        QFETCH(QString, kept);
        QCOMPARE(Entry_Text(typed, lines), kept);
    }

    void keyCodesPassUnchanged()
    {
        // The key filters fold key codes, which reach beyond one character.
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Backspace), int(Qt::Key_F12), 8, 0})
            QCOMPARE(Ascii_Digit(key), key);
        QCOMPARE(Ascii_Digit(0x06F7), int('7'));
    }

    void yehKaf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("persian");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("arabic yeh") << u(u"\u064A") << u(u"\u06CC") << u(u"\u064A");
        QTest::newRow("persian yeh") << u(u"\u06CC") << u(u"\u06CC") << u(u"\u064A");
        QTest::newRow("arabic kaf") << u(u"\u0643") << u(u"\u06A9") << u(u"\u0643");
        QTest::newRow("persian kaf") << u(u"\u06A9") << u(u"\u06A9") << u(u"\u0643");
        // كريمي and کریمی, and one of each.
        QTest::newRow("arabic word") << u(u"\u0643\u0631\u064A\u0645\u064A") << u(u"\u06A9\u0631\u06CC\u0645\u06CC")
                                     << u(u"\u0643\u0631\u064A\u0645\u064A");
        QTest::newRow("mixed word") << u(u"\u06A9\u0631\u064A\u0645\u06CC") << u(u"\u06A9\u0631\u06CC\u0645\u06CC")
                                    << u(u"\u0643\u0631\u064A\u0645\u064A");
        // Alef maksura, heh, teh marbuta, digits and Latin letters stay.
        QTest::newRow("others stay") << u(u"\u0649\u0647\u0629 \u06F1 Ky") << u(u"\u0649\u0647\u0629 \u06F1 Ky")
                                     << u(u"\u0649\u0647\u0629 \u06F1 Ky");
    }
    void yehKaf()
    {
        QFETCH(QString, text);
        QFETCH(QString, persian);
        QFETCH(QString, arabic);
        QCOMPARE(Fold_YK(text), persian);
        QCOMPARE(Fold_YK(text, YK_Form::Arabic), arabic);
        // The database folds alike, in the main and in the edition database.
        for (DbConn *c : {&Con, &Con_H}) {
            const QVariant sql = MDL_Find_Data(*c, QStringLiteral("Select fold_yk(?)"), {text});
            QCOMPARE(MDL_Null_Empty(sql).toString(), persian);
        }
        QCOMPARE(f.errorWindows, 0);
    }

    void sqlFoldIsImmutableInBothDatabases()
    {
        QCOMPARE(f.column(QStringLiteral("SELECT pronamespace::regnamespace::text || ':' || provolatile::text FROM pg_proc "
                                         "WHERE proname = 'fold_yk' ORDER BY 1")),
                 (QStringList{QStringLiteral("e_dorvik:i"), QStringLiteral("e_sumtara:i")}));
        QVERIFY(f.scalar(QStringLiteral("SELECT e_sumtara.fold_yk(NULL) IS NULL")).toBool());
    }

    // A database an earlier build brought to the newest date lacks the fold
    // (and the indexes over it): the next start's upgrade runs no step but
    // adds them.
    void databaseAtTheNewestDateGetsTheFold()
    {
        QVERIFY(f.db->exec(QStringLiteral("DROP FUNCTION e_sumtara.fold_yk(text); DROP FUNCTION e_dorvik.fold_yk(text) CASCADE")));
        QStringList ran;
        QCOMPARE(Mdl_Update_DataBase(Upgrade::Newest_Date(), &ran), Upgrade::Newest_Date());
        QVERIFY(ran.isEmpty());
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = 'fold_yk'")).toInt(), 2);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_s_dorvik_keeper'")).toInt(), 1);
        QCOMPARE(f.errorWindows, 0);
    }

    void searchFindsEitherWriting()
    {
        // A name stored as typed on an Arabic keyboard, looked up as typed on
        // a Persian one, through an index over the fold.
        QVERIFY(f.db->exec(QStringLiteral("CREATE INDEX ix_puser_fold ON e_sumtara.puser (e_sumtara.fold_yk(name_u))")));
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_sumtara.puser (code_u, name_u) VALUES (901, '%1')")
                               .arg(u(u"\u0643\u0631\u064A\u0645\u064A"))));
        const QVariant code = MDL_Find_Data(Con, QStringLiteral("Select Code_U From PUser Where fold_yk(Name_U) = fold_yk(?)"),
                                            {u(u"\u06A9\u0631\u06CC\u0645\u06CC")});
        QCOMPARE(code.toInt(), 901);
        QCOMPARE(f.errorWindows, 0);
    }
};

QTEST_MAIN(TestTextFold)
#include "tst_textfold.moc"
