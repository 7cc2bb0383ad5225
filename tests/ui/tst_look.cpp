// The common look: tooltips, the shipped skins (and the plain look for
// unknown or missing ones), the place on the screen, translucency.
#include "core/globals.h"
#include "support/testdb.h"
#include "ui/keys.h"
#include "ui/look.h"
#include "ui/modal.h"
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// The test object owns `home`, a temporary program folder that lives for the whole run.
// Mdl_Form_Skin finds its skins there through the home variable that initTestCase sets.
class TestLook : public QObject
{
    Q_OBJECT
    QTemporaryDir home;

    // Gives the path of skin n in the source tree. The same path seeds the program folder and
    // supplies the expected style-sheet text, so both checks compare against one file.
    static QString sourceSkin(int n)
    {
        return qEnvironmentVariable("CB_SOURCE_DIR") + QStringLiteral("/Media/Skins/%1.qss").arg(n);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the source-tree variable, every skin path would start at "/Media/Skins", so the
        // run stops here rather than failing later on the copies.
        QVERIFY(!qEnvironmentVariable("CB_SOURCE_DIR").isEmpty());
        // A program folder holding the shipped skins.
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/Media/Skins")));
        // Copies skins 0 to Skin_Count-1 into the fresh folder. QFile::copy does not overwrite,
        // which holds here because the folder is new for each run.
        for (int n = 0; n < Skin_Count; ++n)
            QVERIFY(QFile::copy(sourceSkin(n), home.path() + QStringLiteral("/Media/Skins/%1.qss").arg(n)));
        // This is set only after the copies succeed, so every later test sees a populated folder.
        // skinFileMissing swaps the variable for a bare folder and sets it back at its end.
        qputenv("CHARITYBOX_HOME", home.path().toUtf8());
    }

    void tooltipsNameTheHotKeys()
    {
        QDialog f;
        for (const char *n : {"cmdSave", "cmdNew", "cmdExit", "cmdOK", "cmdOther"})
            (new QPushButton(&f))->setObjectName(QLatin1String(n));
        // Tooltips are chosen by object name. A button whose name is not one of the known
        // commands, like cmdOther, keeps an empty tooltip.
        Mdl_Form_ToolTip(&f);
        // findChild returns null for a name it cannot find. Each name looked up here was created
        // just above.
        auto tip = [&f](const char *n) { return f.findChild<QWidget *>(QLatin1String(n))->toolTip(); };
        // The compare is exact, including the CR-LF. Save has no space before its parenthesis,
        // while the other three do.
        QCOMPARE(tip("cmdSave"), QStringLiteral("ذخيره اطلاعات\r\n(Ctrl + S)"));
        QCOMPARE(tip("cmdNew"), QStringLiteral("جديد\r\n (Ctrl + N)"));
        QCOMPARE(tip("cmdExit"), QStringLiteral("خروج\r\n (Esc)"));
        QCOMPARE(tip("cmdOK"), QStringLiteral("تائيد\r\n (Ctrl + Enter)"));
        QCOMPARE(tip("cmdOther"), QString());
    }

    void everyShippedSkinAppliesAndLeavesTheFocusTint_data()
    {
        QTest::addColumn<int>("skin");
        // There is one row per shipped skin, so raising Skin_Count adds rows, as long as each new
        // file exists in the source tree.
        for (int n = 0; n < Skin_Count; ++n)
            QTest::addRow("skin %d", n) << n;
    }
    void everyShippedSkinAppliesAndLeavesTheFocusTint()
    {
        QFETCH(int, skin);
        // Any Qt warning mentioning a parse error or a style sheet fails the row, which catches
        // skins Qt cannot read fully.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("parse|style ?sheet"), QRegularExpression::CaseInsensitiveOption));
        QDialog f;
        auto *box = new QLineEdit(&f);
        box->setGeometry(10, 10, 120, 24);
        auto *other = new QPushButton(QStringLiteral("x"), &f);
        other->setGeometry(10, 50, 60, 24);
        // Naming it as the Save command lets the check below show that applying a skin also sets
        // the form's tooltips.
        other->setObjectName(QStringLiteral("cmdSave"));
        TxT_Wire(box, false);
        Mdl_Form_Skin(&f, skin);
        // Form_Skin reads back the skin number stored on the form.
        QCOMPARE(Form_Skin(&f), skin);
        // The applied sheet must be the file's text unchanged.
        QCOMPARE(f.styleSheet(), Read_Text(sourceSkin(skin)));
        QVERIFY(other->toolTip().startsWith(QStringLiteral("ذخيره")));
        f.show();
        // Focus moves only inside an active window, so the test waits for activation, not just
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        box->setFocus();
        // The box is painted in the focus tint under every skin.
        const QImage img = box->grab().toImage();
        // The box's centre pixel must equal the focus colour converted by Vb_Color, so no skin may
        // override the tint TxT_Wire sets on focus.
        QCOMPARE(QColor(img.pixel(img.width() / 2, img.height() / 2)), Vb_Color(Focus_BackColor));
    }

    // An unticked check box shows its box under every skin (and the plain
    // look): the box's square differs from the window around it, and
    // ticking it changes the square.
    void uncheckedBoxIsDrawn_data()
    {
        QTest::addColumn<int>("skin");
        // Starting at -1 adds the plain look (no sheet) to the shipped skins.
        for (int n = -1; n < Skin_Count; ++n)
            QTest::addRow("skin %d", n) << n;
    }
    void uncheckedBoxIsDrawn()
    {
        QFETCH(int, skin);
        QDialog f;
        auto *l = new QVBoxLayout(&f);
        auto *box = new QCheckBox(QStringLiteral("اجازه حذف اطلاعات"));
        l->addWidget(box);
        Mdl_Form_Skin(&f, skin);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStyleOptionButton o;
        o.initFrom(box);
        // The indicator's rectangle comes from the style in force after skinning. It is in the
        // box's coordinates, and an empty one would make the pixel checks meaningless.
        const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, box);
        QVERIFY(!square.isEmpty());
        const QImage unticked = f.grab().toImage();
        // The square is mapped to the form's coordinates because the whole form is grabbed.
        const QPoint at = box->mapTo(&f, square.topLeft());
        const QRect area(at, square.size());
        // The window's colour beside the box, and how many of the square's
        // pixels stand out from it.
        const QColor around = unticked.pixelColor(area.left() - 1 < 0 ? 0 : area.left() - 1, area.top() - 2 < 0 ? 0 : area.top() - 2);
        // Counts the square's pixels whose summed RGB distance from `around` exceeds 60. For
        // example, grey 200,200,200 on white differs by 165 and counts, while 240,240,240 differs
        // by 45 and does not.
        auto standing = [&](const QImage &img) {
            int n = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    n += qAbs(c.red() - around.red()) + qAbs(c.green() - around.green()) + qAbs(c.blue() - around.blue()) > 60;
                }
            return n;
        };
        box->setChecked(true);
        const QImage ticked = f.grab().toImage();
        // Setting CB_LOOK_IMAGES saves both grabs under /tmp, named by skin number, for
        // inspection.
        if (qEnvironmentVariableIsSet("CB_LOOK_IMAGES")) {
            unticked.save(QStringLiteral("/tmp/unticked-%1.png").arg(skin));
            ticked.save(QStringLiteral("/tmp/ticked-%1.png").arg(skin));
        }
        // The unticked square needs at least twice its width in standing pixels, about two edges
        // of outline. On failure the count is printed.
        QVERIFY2(standing(unticked) >= square.width() * 2, qPrintable(QString::number(standing(unticked))));
        // Ticking must change at least one pixel inside the square.
        QVERIFY(ticked.copy(area) != unticked.copy(area));
    }

    // Multi-line boxes hold Persian lines against their right edge, also a
    // line that starts with a Latin word or a digit.
    void multiLineBoxesAlignRight()
    {
        QDialog f;
        f.setLayoutDirection(Qt::RightToLeft);
        auto *l = new QVBoxLayout(&f);
        auto *box = new QPlainTextEdit;
        l->addWidget(box);
        TxT_Wire(box, false);
        // Two lines are Persian and the third starts with a digit. All three must still end at the
        // right edge.
        box->setPlainText(QStringLiteral("مدير عامل\nرئيس هيئت مديره\n2 نسخه"));
        f.resize(500, 200);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QImage img = box->viewport()->grab().toImage();
        // The paper colour is taken near the bottom-right corner, below the three lines of text.
        const QColor paper = img.pixelColor(img.width() - 3, img.height() - 3);
        // The ink of each text line lies in the right half of the box.
        const int lineHeight = box->fontMetrics().lineSpacing();
        for (int line = 0; line < 3; ++line) {
            int left = img.width(), right = -1;
            for (int y = 4 + line * lineHeight; y < 4 + (line + 1) * lineHeight && y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // Ink is any pixel whose lightness differs from the paper by more than 80.
                    if (qAbs(c.lightness() - paper.lightness()) > 80) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
                }
            QVERIFY2(right >= 0, qPrintable(QStringLiteral("line %1 shows no text").arg(line)));
            // Ink must start past the middle and reach within 20 pixels of the right edge. In a
            // 480-pixel viewport, left must exceed 240 and right must exceed 460.
            QVERIFY2(left > img.width() / 2 && right > img.width() - 20,
                     qPrintable(QStringLiteral("line %1 spans %2..%3 of %4").arg(line).arg(left).arg(right).arg(img.width())));
        }
    }

    void unknownOrMissingSkinGivesThePlainLook_data()
    {
        QTest::addColumn<int>("skin");
        // These numbers have no shipped skin file, and -1 is the plain look's number.
        QTest::newRow("12") << 12;
        QTest::newRow("255") << 255;
        QTest::newRow("negative") << -1;
    }
    void unknownOrMissingSkinGivesThePlainLook()
    {
        QFETCH(int, skin);
        QDialog f;
        // Applying skin 3 first gives the form a sheet, so the test shows an unknown number clears
        // it rather than leaving it.
        Mdl_Form_Skin(&f, 3);
        QVERIFY(!f.styleSheet().isEmpty());
        Mdl_Form_Skin(&f, skin);
        QCOMPARE(f.styleSheet(), QString());
        // The stored number falls back to -1, the same value the plain-look row uses.
        QCOMPARE(Form_Skin(&f), -1);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }

    void skinFileMissing()
    {
        QTemporaryDir bare;   // a program folder without skins
        qputenv("CHARITYBOX_HOME", bare.path().toUtf8());
        QDialog f;
        // Skin 4 is a shipped number, but its file is absent from this folder, so it falls back to
        // the plain look.
        Mdl_Form_Skin(&f, 4);
        QCOMPARE(f.styleSheet(), QString());
        QCOMPARE(Form_Skin(&f), -1);
        qputenv("CHARITYBOX_HOME", home.path().toUtf8());
    }

    void formIsPlacedAboveTheMiddle()
    {
        QDialog f;
        f.resize(400, 300);
        Mdl_Form_Skin(&f, 0);
        QScreen *s = f.screen();
        // There are 1440 twips to an inch. At 96 logical DPI this gives 15 twips per pixel.
        const double twipsPerPixel = 1440.0 / s->logicalDotsPerInchY();
        // The form is centred horizontally on the full screen geometry. On a 1920-wide screen:
        // (1920-400)/2 = 760.
        QCOMPARE(f.x(), s->geometry().x() + qRound((s->geometry().width() - 400) / 2.0));
        // Vertically it sits 1000 twips above centre. At 96 DPI on a 1080-high screen: round(390 -
        // 66.67) = 323.
        QCOMPARE(f.y(), s->geometry().y() + qRound((s->geometry().height() - 300) / 2.0 - 1000 / twipsPerPixel));

        // A form larger than the screen's free area is made to fit it,
        // whole on the screen.
        const QRect free = s->availableGeometry();
        QDialog tall;
        tall.resize(free.width() + 30, free.height() + 10);
        // Skin 99 is unknown, yet the form is still fitted and placed, so placement does not
        // depend on a skin loading.
        Mdl_Form_Skin(&tall, 99);
        // The fitted form's position and size must both lie within the available area.
        QVERIFY2(free.contains(tall.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(tall.x()).arg(tall.y()).arg(tall.width()).arg(tall.height())));
    }

    // Choosing a skin for a window already on the screen changes its look
    // only: the window keeps its place and size under every skin.
    void skinChangeKeepsTheGeometry()
    {
        QWidget w;
        auto *l = new QVBoxLayout(&w);
        for (int i = 0; i < 6; ++i)
            l->addWidget(new QPushButton(QStringLiteral("دكمه %1").arg(i)));
        l->addWidget(new QCheckBox(QStringLiteral("انتخاب")));
        l->addWidget(new QLineEdit);
        Mdl_Form_Skin(&w, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setGeometry(w.screen()->availableGeometry().adjusted(2, 2, -2, -2));   // the size a main window takes
        QCoreApplication::processEvents();   // the window system settles the frame
        const QRect at = w.geometry();
        // The list mixes shipped numbers, the unknown 99 and a return to 0. The form is already
        // visible, so every change must leave its geometry exactly as recorded.
        for (int skin : {2, 5, 11, 99, 0, 7}) {
            Mdl_Form_Skin(&w, skin);
            QCoreApplication::processEvents();
            QCOMPARE(w.geometry(), at);
        }
    }

    // Qt's dialogs speak Persian where the system ships Qt's translation.
    void qtDialogsInPersian()
    {
        const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fa.qm");
        // The test is skipped when Qt's Persian file is absent from Qt's translation folder.
        if (!QFile::exists(qm))
            QSKIP("Qt's Persian translation is not installed");
        QVERIFY(Load_Qt_Translation());
        QVERIFY(Load_Qt_Translation());   // once is enough
        // If these file-dialog strings differ from their source text, Qt's translator is in
        // effect.
        for (const char *text : {"&Open", "&Save", "Look in:"})
            QVERIFY2(QCoreApplication::translate("QFileDialog", text) != QLatin1String(text), text);
        QVERIFY(QCoreApplication::translate("QPrintDialog", "Print") != QLatin1String("Print"));
    }

    // The file dialog shows paths left to right inside the right-to-left
    // program; the input box's buttons carry their captions alone.
    void fileDialogPathsAndInputBoxButtons()
    {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);   // as the program runs
        // Puts the application back to left-to-right whatever way the test exits.
        auto leftToRight = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        QWidget owner;
        QList<Qt::LayoutDirection> boxes;
        // After 200 ms, inside the file dialog's modal loop, this records each line edit's
        // direction and rejects the dialog.
        QTimer::singleShot(200, [&] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                for (QLineEdit *e : d->findChildren<QLineEdit *>())
                    boxes << e->layoutDirection();
                d->reject();
            }
        });
        // A rejected file dialog yields an empty string.
        QCOMPARE(Mdl_File_Dialog(&owner, QStringLiteral("پشتيبان"), QDir::tempPath(), QStringLiteral("* (*)"), true), QString());
        // An empty list would mean the timer never found the dialog, so this is checked before the
        // directions.
        QVERIFY(!boxes.isEmpty());
        for (Qt::LayoutDirection d : boxes)
            QCOMPARE(d, Qt::LeftToRight);

        QList<bool> icons;
        // Records, for each push button in the input box, whether it carries an icon, then rejects
        // the box.
        QTimer::singleShot(200, [&] {
            if (auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                for (QPushButton *b : d->findChildren<QPushButton *>())
                    icons << !b->icon().isNull();
                d->reject();
            }
        });
        // A rejected input box yields an empty optional.
        QVERIFY(!Mdl_InputBox(QStringLiteral("شماره پوسته"), QStringLiteral("x"), QStringLiteral("1")).has_value());
        // Exactly two buttons are expected, neither with an icon.
        QCOMPARE(icons, QList<bool>({false, false}));
    }

    void translucency()
    {
        QDialog f;
        f.show();
        // Mdl_Form_Alpha takes 0 to 255 and sets the opacity to alpha/255, so 100 gives about
        // 0.392. At 0 the window stays visible though fully transparent.
        QVERIFY(Mdl_Form_Alpha(&f, 0));
        QCOMPARE(f.windowOpacity(), 0.0);
        QVERIFY(f.isVisible());
        QVERIFY(Mdl_Form_Alpha(&f, 100));
        QVERIFY(qAbs(f.windowOpacity() - 100 / 255.0) < 0.01);
        QVERIFY(Mdl_Form_Alpha(&f, 255));
        QCOMPARE(f.windowOpacity(), 1.0);
    }
};

QTEST_MAIN(TestLook)
#include "tst_look.moc"
