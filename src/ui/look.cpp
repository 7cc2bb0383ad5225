/*
 * Gives every form the program's common look. Mdl_Form_Skin is the entry point: it sets tooltips
 * on the conventional buttons found by name, arranges captions, copies the application icon and
 * applies a skin's style sheet. The style sheet is read through a per-path cache. The applied skin
 * number is stored as a dynamic property that Form_Skin reads back, and a form not yet shown is
 * placed on the screen. Install_Program_Look sets the direction, font and Qt translation for the
 * whole program, and Load_Qt_Translation keeps the translator it installed so that later calls do
 * nothing.
 */
#include "ui/look.h"
#include "ui/form.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QScreen>
#include <QWidget>

// The dynamic property that holds the last applied skin number. Mdl_Form_Skin writes it and
// Form_Skin reads it, which is how a later plain look knows it must clear an earlier sheet.
static constexpr const char *SKIN_PROPERTY = "Skin";

void Mdl_Form_ToolTip(QWidget *form)
{
    // Each entry holds a button's object name, its label and its hot-key text; the tooltip is the
    // label and the key text joined by a line break.
    static const struct { const char *name; const char *first; const char *second; } tips[] = {
        {"cmdSave", "ذخيره اطلاعات", "(Ctrl + S)"},
        {"cmdNew", "جديد", " (Ctrl + N)"},
        {"cmdEdit", "اصلاح", " (Ctrl + E)"},
        {"cmdDelete", "حذف", " (Ctrl + D)"},
        {"cmdCancel", "انصراف", " (Esc)"},
        {"cmdExit", "خروج", " (Esc)"},
        {"cmdPrint", "چاپ", " (Ctrl + P)"},
        {"cmdNO", "خير", " (Ctrl + N)"},
        {"cmdOK", "تائيد", " (Ctrl + Enter)"},
        {"cmdSelect", "انتخاب", " (Ctrl + Enter)"},
        {"cmdKardex", "كاردكس", " (Ctrl + K)"},
        {"cmdFind", "جستجو", " (Ctrl + F)"},
    };
    // Buttons the form does not carry are skipped, so a form gets tooltips only for the buttons it
    // has.
    for (const auto &t : tips)
        if (QWidget *b = Form_Control(form, QLatin1String(t.name)))
            b->setToolTip(QString::fromUtf8(t.first) + QStringLiteral("\r\n") + QString::fromUtf8(t.second));
}

QString Skin_Sheet(int skin)
{
    // Out-of-range numbers are rejected before any path is built, so only files 0..Skin_Count-1
    // are ever opened.
    if (skin < 0 || skin >= Skin_Count)
        return QString();
    const QString path = Program_Path(QStringLiteral("Media/Skins/%1.qss").arg(skin));
    // The cache is keyed by full path and also stores a failed read as empty text. A missing file
    // is therefore tried only once per run, and later calls return empty without touching the
    // disk.
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    QFile f(path);
    QString sheet;
    if (f.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(f.readAll());
    cache.insert(path, sheet);
    return sheet;
}

int Form_Skin(const QWidget *form)
{
    // -1 when the form is null or never had a skin applied.
    const QVariant v = form ? form->property(SKIN_PROPERTY) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

// Centres the form 1000 twips above the middle of the screen, kept inside
// the screen's free area: a form larger than that area is made to fit it,
// and no edge is left off the screen.
static void placeOnScreen(QWidget *form)
{
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->availableGeometry();
    // A form not sized by its code takes its layout's size when shown.
    if (!form->isVisible() && !form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    // The frame the window system adds around the client area.
    const QSize extra = form->isVisible() ? form->frameGeometry().size() - form->size() : QSize(0, 0);
    // The largest client size that still fits once the frame is added. For a hidden form the extra
    // frame is zero, so only the client size is fitted.
    const QSize most(s.width() - extra.width(), s.height() - extra.height());
    if (form->width() > most.width() || form->height() > most.height())
        form->resize(qMin(form->width(), most.width()), qMin(form->height(), most.height()));
    const QSize f = form->size() + extra;
    // At 96 dpi this gives 1440/96 = 15 twips per pixel, so the 1000-twip lift is about 67 pixels.
    // A screen that reports no dpi is treated as 96.
    const double twipsPerPixel = 1440.0 / (screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0);
    const double left = (s.width() - f.width()) / 2.0;
    const double top = (s.height() - f.height()) / 2.0 - 1000.0 / twipsPerPixel;
    // The upper bound is held at 0 or more so the bounds stay ordered even when the frame fills
    // the area. Example: an area 1920 wide and a frame 800 wide give left = 560 and a range of
    // 0..1120, so x = 560.
    const int x = qBound(0, qRound(left), qMax(0, s.width() - f.width()));
    const int y = qBound(0, qRound(top), qMax(0, s.height() - f.height()));
    form->move(s.x() + x, s.y() + y);
}

void Mdl_Form_Skin(QWidget *form, int skin)
{
    if (!form)
        return;
    Mdl_Form_ToolTip(form);
    Captions_Arrange(form);
    if (qApp && !QApplication::windowIcon().isNull())
        form->setWindowIcon(QApplication::windowIcon());
    // A window already on the screen only changes its look: a new skin
    // neither moves nor resizes it.
    const bool shown = form->isVisible();
    // Geometry and state are taken before the sheet is set, so that any size change the new sheet
    // causes can be undone below.
    const QRect before = form->geometry();
    const Qt::WindowStates states = form->windowState();
    const QString sheet = Skin_Sheet(skin);
    if (!sheet.isEmpty()) {
        form->setStyleSheet(sheet);
        form->setProperty(SKIN_PROPERTY, skin);
    } else if (Form_Skin(form) >= 0) {
        // A skin applied before gives way to the plain look.
        form->setStyleSheet(QString());
        form->setProperty(SKIN_PROPERTY, -1);
    }
    if (!shown) {
        placeOnScreen(form);
    } else if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen)) && form->geometry() != before) {
        form->setGeometry(before);
    }
}

bool Mdl_Form_Alpha(QWidget *form, int alpha)
{
    if (!form)
        return false;
    // Example: alpha 128 gives an opacity of about 0.50, and 300 is clamped to 255, which is fully
    // opaque.
    form->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
    return true;
}

bool Load_Qt_Translation()
{
    // After the first successful load, later calls return true at once. A failed load leaves this
    // null, so the next call tries again.
    static QTranslator *loaded = nullptr;
    if (loaded)
        return true;
    // The translator is parented to the application so it lives as long as the application does;
    // when loading fails it is deleted at once.
    auto *qt = new QTranslator(qApp);
    if (!qt->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    loaded = qt;
    return true;
}

void Install_Program_Look()
{
    // Set for the whole application before any form is built, so every later widget starts out
    // right to left.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    Load_Qt_Translation();
    QFont f(QStringLiteral("Noto Sans Arabic UI"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(10);
    QApplication::setFont(f);
}
