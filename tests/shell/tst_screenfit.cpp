// Every window the program registers, on a 1366×768 screen: it opens
// whole on the screen under the plain look and the skins, and a skin
// chosen while it is open does not move it (nor resize it, unless its
// contents need more room); no caption or grid heading in it is narrower
// than its text, nor cut by what holds it or scrolled out of its grid's
// view; every caption shows its colon after its words; in the list window
// no control stands over another.
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/workstation.h"
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_pol.h"
#include "boxes/frm_s_pr.h"
#include "lists/code_tables.h"
#include "lists/frm_g_tree.h"
#include "lists/frm_z_sh.h"
#include "lists/frm_z_sh_find.h"
#include "reports/reports_forms.h"
#include "sms/smsforms.h"
#include "shell/dispatch.h"
#include "support/dbfixture.h"
#include "shell/frmrestore.h"
#include "shell/frmusersc.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/frmerror.h"
#include "ui/frmmsgbox.h"
#include "ui/frmprint.h"
#include "ui/frmz_server.h"
#include "ui/look.h"
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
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
    int handlersChecked = 0; // framework buttons seen by everyButtonHasItsHandler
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

    // The windows the caption checks walk: every registered and other
    // window, the list window of each boxes list kind, the turns window in
    // its issue mode (opened by name it is in its collection mode) and the
    // list window's advanced search.
    static void windowRows()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        for (const QString &name : Registered_Forms() + Other_Windows)
            QTest::addRow("%s", qPrintable(name)) << name << 0;
        for (int kind : {1, 2, 3, 4, 5, 98})
            QTest::addRow("list kind %d", kind) << QStringLiteral("frm_Z_SH") << kind;
        QTest::addRow("frm_S_Pr issue") << QStringLiteral("frm_S_Pr issue") << 0;
        QTest::addRow("frm_Z_SH_Find") << QStringLiteral("frm_Z_SH_Find") << 0;
    }
    QWidget *openWindow(const QString &form, int kind)
    {
        if (kind) {
            auto *list = new frm_Z_SH;
            list->NoeForm = kind;
            list->Form_Load();
            return list;
        }
        if (form == QLatin1String("frm_S_Pr issue")) {
            QWidget *w = Create_Registered_Form(QStringLiteral("frm_S_Pr"), nullptr);
            if (w)
                w->setProperty(frm_S_Pr::Mode_Property, true);
            return w;
        }
        if (form == QLatin1String("frm_Z_SH_Find")) {
            auto *find = new frm_Z_SH_Find;
            find->ZF_Cap = QStringLiteral("كد صندوق@@@نام امين صندوق@@@");
            find->ZF_Name = QStringLiteral("Code_S@@@Name_S@@@");
            find->ZF_ADAD = QStringLiteral("True@@@False@@@");
            return find;
        }
        return Form_Registered(form) ? Create_Registered_Form(form, nullptr) : createOther(form);
    }
    // The window of the test's row under the plain look, shown; null when
    // it refused to open.
    QWidget *shownWindow()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        sknForm = 0;
        QWidget *w = openWindow(form, kind);
        if (w) {
            w->show();
            QTest::qWaitForWindowExposed(w);
            QCoreApplication::processEvents();
        }
        return w;
    }
    // The part of a widget's rectangle that its parents leave in view, in
    // its own coordinates.
    static QRect shownPart(const QWidget *w, const QWidget *window)
    {
        QRect shown = w->rect();
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            shown &= QRect(-w->mapTo(p, QPoint(0, 0)), p->size());
            if (p == window)
                break;
        }
        return shown;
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
        QVERIFY2(w, "the form refused to open");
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

    void noCaptionNarrowerThanItsText_data() { windowRows(); }
    void noCaptionNarrowerThanItsText()
    {
        QScopedPointer<QWidget> w(shownWindow());
        QVERIFY2(w, "the form refused to open");
        QStringList cut;
        for (QLabel *l : w->findChildren<QLabel *>()) {
            const QString text = l->text();
            if (!l->isVisibleTo(w.data()) || l->wordWrap() || text.isEmpty() || text.contains(QLatin1Char('\n'))
                || Qt::mightBeRichText(text))
                continue;
            // the room its text has: its contents, less what its parents cut off
            const int room = (l->contentsRect() & shownPart(l, w.data())).width();
            const int need = l->fontMetrics().horizontalAdvance(text) + 2 * l->margin();
            if (room < need)
                cut << QStringLiteral("label \"%1\" %2 of %3").arg(text).arg(room).arg(need);
        }
        for (QHeaderView *h : w->findChildren<QHeaderView *>()) {
            if (!h->isVisibleTo(w.data()) || h->orientation() != Qt::Horizontal || !h->model())
                continue;
            const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            // The sections of a grid's chosen rows are drawn in bold.
            QFont font = h->font();
            if (h->highlightSections())
                font.setBold(true);
            const QFontMetrics fm(font);
            const int view = (QRect(h->viewport()->mapTo(h, QPoint(0, 0)), h->viewport()->size()) & shownPart(h, w.data()))
                                 .width();
            for (int i = 0; i < h->count(); ++i) {
                const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
                if (h->isSectionHidden(i) || h->sectionSize(i) == 0 || text.isEmpty())
                    continue;
                const int need = fm.horizontalAdvance(text) + margin;
                const int at = h->sectionViewportPosition(i);
                // what of the section the grid shows without scrolling
                const int shown = std::min(at + h->sectionSize(i), view) - std::max(at, 0);
                if (shown < need)
                    cut << QStringLiteral("heading \"%1\" %2 of %3").arg(text).arg(shown).arg(need);
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    // A caption kept colon first shows the colon after its words (at their
    // left); none may show it before them.
    void captionsShowTheColonAfterTheWords_data() { windowRows(); }
    void captionsShowTheColonAfterTheWords()
    {
        QScopedPointer<QWidget> w(shownWindow());
        QVERIFY2(w, "the form refused to open");
        QStringList wrong;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->isVisibleTo(w.data()) && l->text().trimmed().startsWith(QLatin1Char(':')))
                wrong << l->text();
        for (QGroupBox *g : w->findChildren<QGroupBox *>())
            if (g->isVisibleTo(w.data()) && g->title().trimmed().startsWith(QLatin1Char(':')))
                wrong << g->title();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
    }

    // In the list window of each kind no control covers another, but for
    // the grid's print button on the grouping bar's corner: the bar's hint
    // and its first chip stand clear of it.
    // Every button the form framework makes calls its form's "<button>_Click"
    // member by name: a handler renamed or never written would leave the
    // button silently dead.
    void everyButtonHasItsHandler_data() { windowRows(); }
    void everyButtonHasItsHandler()
    {
        QScopedPointer<QWidget> w(shownWindow());
        QVERIFY2(w, "the form refused to open");
        QStringList dead;
        for (const QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            const QObject *form = b->property(Click_Form_Property).value<QObject *>();
            if (!form)
                continue;
            ++handlersChecked;
            const QByteArray handler = b->objectName().toLatin1() + "_Click()";
            if (form->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(handler.constData())) < 0)
                dead << QStringLiteral("%1 has no %2").arg(form->objectName(), QString::fromLatin1(handler));
        }
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QStringLiteral("; "))));
    }
    // The walk above saw the framework's buttons at all.
    void buttonsWereChecked() { QVERIFY2(handlersChecked > 100, qPrintable(QString::number(handlersChecked))); }

    void listWindowControlsDoNotOverlap_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind : {1, 2, 3, 4, 5, 98})
            QTest::addRow("list kind %d", kind) << kind;
    }
    void listWindowControlsDoNotOverlap()
    {
        QFETCH(int, kind);
        sknForm = 0;
        QScopedPointer<QWidget> w(openWindow(QStringLiteral("frm_Z_SH"), kind));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QCoreApplication::processEvents();
        QList<QWidget *> shown;
        for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(w.data()) && !c->isWindow())
                shown << c;
        auto *group = w->findChild<zGridGroup *>(QStringLiteral("zGridGroup1"));
        auto *print = w->findChild<QWidget *>(QStringLiteral("cmd_MSHPrint"));
        QVERIFY(group && print && print->isVisibleTo(w.data()));
        QStringList over;
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                const bool printOnBar = (shown[i] == print && shown[j] == group) || (shown[i] == group && shown[j] == print);
                if (!printOnBar && shown[i]->geometry().intersects(shown[j]->geometry()))
                    over << shown[i]->objectName() + QStringLiteral(" / ") + shown[j]->objectName();
            }
        const QRect printOnBar(group->Bar()->mapFrom(w.data(), print->geometry().topLeft()), print->size());
        if (printOnBar.intersects(group->CaptionRect()))
            over << QStringLiteral("cmd_MSHPrint / the grouping bar's hint");
        // a grouped column's chip, where the list has rows to group
        for (int c = 1; c < group->Grid()->Cols() && group->Grid()->Rows() > 1 && !group->GroupCount(); ++c)
            group->GroupCol(c);
        if (group->GroupCount() && printOnBar.intersects(group->ChipAt(1)->geometry()))
            over << QStringLiteral("cmd_MSHPrint / the first chip");
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QStringLiteral("; "))));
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
