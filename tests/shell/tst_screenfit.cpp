// Every window the program registers, on a 1366×768 screen: it opens
// whole on the screen under the plain look and the skins, and a skin
// chosen while it is open does not move it (nor resize it, unless its
// contents need more room); no caption or grid heading in it is narrower
// than its text.
#include "core/globals.h"
#include "core/session.h"
#include "core/workstation.h"
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_pol.h"
#include "lists/code_tables.h"
#include "lists/frm_g_tree.h"
#include "lists/frm_z_sh.h"
#include "reports/reports_forms.h"
#include "sms/smsforms.h"
#include "shell/dispatch.h"
#include "support/dbfixture.h"
#include "shell/frmrestore.h"
#include "shell/frmusersc.h"
#include "ui/formregistry.h"
#include "ui/frmerror.h"
#include "ui/frmmsgbox.h"
#include "ui/frmprint.h"
#include "ui/frmz_server.h"
#include "ui/look.h"
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTextDocument>
#include <QScreen>
#include <QTemporaryFile>
#include <QtTest>

// Windows opened by routines rather than by name.
static const QStringList Other_Windows = {QStringLiteral("frmPrint"), QStringLiteral("frmUserSC"), QStringLiteral("frmRestore"),
                                           QStringLiteral("frmMsgBox"), QStringLiteral("frmZ_Server"), QStringLiteral("frmError")};

class TestScreenFit : public QObject, DbFixture
{
    Q_OBJECT
    QWidget *createOther(const QString &name)
    {
        QWidget *w = nullptr;
        if (name == QLatin1String("frmPrint"))
            w = new frmPrint;
        else if (name == QLatin1String("frmUserSC"))
            w = new frmUserSC;
        else if (name == QLatin1String("frmRestore"))
            w = new frmRestore;
        else if (name == QLatin1String("frmMsgBox"))
            w = new frmMsgBox;
        else if (name == QLatin1String("frmZ_Server"))
            w = new frmZ_Server;
        else if (name == QLatin1String("frmError"))
            w = new frmError;
        if (w)
            Mdl_Form_Skin(w, sknForm);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .skins = true, .sessionTables = true, .upgrade = true, .menus = true}));
        QVERIFY(Mdl_Create_Sysclient());
        otherWindow = [](QDialog *d) { d->reject(); };
        Register_Ui_Forms();
        Register_Shell_Forms();
        Register_Group_Forms();
        Register_Code_Table_Forms();
        Register_Sms_Forms();
        Register_Coin_Forms();
        Register_Boxes_Forms();
        Register_Report_Filter_Forms();
        const QRect s = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(s.size(), QSize(1366, 768));
    }
    void init()
    {
        Reset_Session();
        IS_Super = true;   // every form and operation allowed
        Date_Today = QStringLiteral("1402/05/01");
    }
    void cleanupTestCase() { finishDb(); }

    void everyWindowOpensWholeOnTheScreen_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("skin");
        for (const QString &name : Registered_Forms() + Other_Windows)
            for (int skin : {-1, 0, 2, 11})
                QTest::addRow("%s skin %d", qPrintable(name), skin) << name << skin;
    }
    void everyWindowOpensWholeOnTheScreen()
    {
        QFETCH(QString, form);
        QFETCH(int, skin);
        sknForm = skin < 0 ? 99 : skin;
        QScopedPointer<QWidget> w(Form_Registered(form) ? Create_Registered_Form(form, nullptr) : createOther(form));
        if (!w)
            QSKIP("the form refused to open");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QCoreApplication::processEvents();
        const QRect screen = w->screen()->availableGeometry();
        const QRect at = w->frameGeometry();
        QVERIFY2(screen.contains(at), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                     .arg(form).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
        // A skin chosen now keeps the window's place, and its size unless
        // the contents need more room under the new skin.
        const QRect client = w->geometry();
        Mdl_Form_Skin(w.data(), (skin + 5) % Skin_Count);
        QCoreApplication::processEvents();
        QCOMPARE(w->geometry().topLeft(), client.topLeft());
        const QSize least = w->minimumSizeHint();
        if (least.width() <= client.width() && least.height() <= client.height())
            QCOMPARE(w->size(), client.size());
        QVERIFY(screen.contains(w->frameGeometry()));
    }

    // The list window of each boxes list kind besides the registered windows.
    void noCaptionNarrowerThanItsText_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        for (const QString &name : Registered_Forms() + Other_Windows)
            QTest::addRow("%s", qPrintable(name)) << name << 0;
        for (int kind : {1, 2, 3, 4, 5, 98})
            QTest::addRow("list kind %d", kind) << QStringLiteral("frm_Z_SH") << kind;
    }
    void noCaptionNarrowerThanItsText()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        sknForm = 0;
        QScopedPointer<QWidget> w;
        if (kind) {
            auto *list = new frm_Z_SH;
            list->NoeForm = kind;
            list->Form_Load();
            w.reset(list);
        } else {
            w.reset(Form_Registered(form) ? Create_Registered_Form(form, nullptr) : createOther(form));
        }
        if (!w)
            QSKIP("the form refused to open");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QCoreApplication::processEvents();
        QStringList cut;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            const QString text = l->text();
            if (!l->isVisibleTo(w.data()) || l->wordWrap() || text.isEmpty() || text.contains(QLatin1Char('\n'))
                || Qt::mightBeRichText(text))
                continue;
            const int need = l->fontMetrics().horizontalAdvance(text) + 2 * l->margin();
            if (l->contentsRect().width() < need)
                cut << QStringLiteral("label \"%1\" %2 of %3").arg(text).arg(l->contentsRect().width()).arg(need);
        }
        for (QHeaderView *h : w->findChildren<QHeaderView *>()) {
            if (!h->isVisibleTo(w.data()) || h->orientation() != Qt::Horizontal || !h->model())
                continue;
            const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0 || text.isEmpty())
                    continue;
                const int need = h->fontMetrics().horizontalAdvance(text) + margin;
                if (h->sectionSize(i) < need)
                    cut << QStringLiteral("heading \"%1\" %2 of %3").arg(text).arg(h->sectionSize(i)).arg(need);
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
};

// A screen of the size the program is made for, with window frames.
int main(int argc, char **argv)
{
    QTemporaryFile screen(QDir::tempPath() + QStringLiteral("/screen-XXXXXX.json"));
    if (!screen.open())
        return 1;
    screen.write(R"({"windowFrameMargins": true, "screens": [{"name": "S", "x": 0, "y": 0,
                   "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screen.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    TestScreenFit t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_screenfit.moc"
