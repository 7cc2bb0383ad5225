/*
 * Builds the main window's shortcut bars, then places, fills and routes their buttons. Each
 * Shortcut_Bar creates SC_Per_Bar buttons as Cmd_SC array members numbered from barIndex ×
 * SC_Per_Bar, and keeps each button's place in twips in places_. Those places are turned into
 * pixels by arrange whenever a place changes or the bar is resized. Shortcut_Layout sets the
 * places, Shortcut_Fill writes the user's stored rows into the buttons through Shortcut_Set, and a
 * left click opens the button's Tag through Mdl_Open_Command. A right press is caught by the bar's
 * event filter and, when allowed, goes to Mdl_User_SC_Menu; Shortcut_Menu_Popup stores the button
 * in the shared SC_Button and SC_Index before popping up the holder form's menu.
 */
#include "shell/shortcut.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/session.h"
#include "shell/dispatch.h"
#include "shell/frmusersc.h"
#include "ui/frmload.h"
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

// Stored design of a button, in twips: 70 below the top of its bar, 350 high.
static constexpr double Button_Top = 70, Button_Height = 350;

double Twips_Per_Pixel(const QWidget *w)
{
    // Falls back to the primary screen when there is no widget or the widget is not yet on a
    // screen.
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // Uses 96 dots an inch when there is no screen or the reported value is not positive: 1440 /
    // 96 = 15 twips a pixel, and at 144 dots an inch the result is 10.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

Shortcut_Bar::Shortcut_Bar(int barIndex, QWidget *parent) : QFrame(parent)
{
    // Registers the bar as member barIndex of the MDI_SCT array, so other code can look it up by
    // index.
    Set_Array(this, QStringLiteral("MDI_SCT"), barIndex);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    for (int slot = 0; slot < SC_Per_Bar; ++slot) {
        // Buttons are numbered across bars; for example, bar 1, slot 3 gives Cmd_SC 12.
        const int index = barIndex * SC_Per_Bar + slot;
        auto *b = Set_Array(new QPushButton(this), QStringLiteral("Cmd_SC"), index);
        b->setFont(bold);
        // Key presses stay with the bar, so keyPressEvent sees the digits.
        b->setFocusPolicy(Qt::NoFocus); // the digits go to the bar
        b->setAutoDefault(false);
        // The bar sees every button's mouse presses first, which lets eventFilter take right
        // presses away from the button.
        b->installEventFilter(this);
        // The Tag is read when the button is clicked, not when it is connected, so a later
        // Shortcut_Set takes effect without reconnecting.
        connect(b, &QPushButton::clicked, this, [b] { Mdl_Open_Command(b->property("Tag").toString()); });
        buttons_ << b;
        // Default place until Shortcut_Layout runs; for example, slot 2 starts at 2050 twips and
        // is 950 wide.
        places_ << qMakePair(50.0 + slot * 1000.0, 950.0);
    }
    const double tpp = Twips_Per_Pixel(this);
    // At 15 twips a pixel, 350 twips round to 23 pixels, but the button is never shorter than the
    // font height plus 8.
    const int buttonHeight = qMax(qRound(Button_Height / tpp), fontMetrics().height() + 8);
    setFixedHeight(qRound(2 * Button_Top / tpp) + buttonHeight + 2 * frameWidth());
}

void Shortcut_Bar::Place(int slot, double left, double width)
{
    // An out-of-range slot is ignored and nothing is rearranged.
    if (slot < 0 || slot >= places_.size())
        return;
    places_[slot] = qMakePair(left, width);
    arrange();
}

void Shortcut_Bar::arrange()
{
    const double tpp = Twips_Per_Pixel(this);
    const int top = qRound(Button_Top / tpp);
    // The space left for the buttons after the top and bottom margins and both frame edges.
    const int height = this->height() - 2 * top - 2 * frameWidth();
    for (int slot = 0; slot < buttons_.size(); ++slot) {
        // qMax(1, …) keeps every geometry non-empty, even on a very narrow or short bar.
        const QRect logical(qRound(places_[slot].first / tpp), top + frameWidth(),
                            qMax(1, qRound(places_[slot].second / tpp)), qMax(1, height));
        // visualRect mirrors the rectangle in a right-to-left bar, so slot 0 sits at the right
        // edge.
        buttons_[slot]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
    }
}

void Shortcut_Bar::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    // The base class runs first, so rect() and height() already reflect the new size when arrange
    // runs.
    arrange();
}

void Shortcut_Bar::keyPressEvent(QKeyEvent *e)
{
    // Digits 0-9 act as a click on buttons 0-9 (of the top bar), from either bar.
    const QString t = e->text();
    // Only a single character from 0 to 9 counts as a digit; any other key goes to QFrame.
    if (t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9')) {
        const int index = t[0].unicode() - '0';
        QWidget *host = window();
        // The lookup covers the whole window, so digit 9 reaches Cmd_SC 9, the first button of the
        // second bar. If no such button exists, the key is still accepted.
        if (auto *b = qobject_cast<QPushButton *>(Array_Item(host, QStringLiteral("Cmd_SC"), index)))
            b->click();
        e->accept();
        return;
    }
    QFrame::keyPressEvent(e);
}

bool Shortcut_Bar::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(e);
        auto *b = qobject_cast<QPushButton *>(o);
        // Returns true whether or not the menu is allowed, so the button never receives a right
        // press.
        if (b && me->button() == Qt::RightButton) {
            if (Right_SC || IS_Super)
                Mdl_User_SC_Menu(Array_Index(b), b);
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}

QString Shortcut_Caption(const QString &caption, int index)
{
    // For example, "Sales" and 4 give "Sales-4".
    return caption + QLatin1Char('-') + QString::number(index);
}

void Shortcut_Set(QAbstractButton *b, int index, const QString &caption, const QString &toolTip,
                  const QString &key)
{
    if (!b)
        return;
    b->setText(Shortcut_Caption(caption, index));
    b->setToolTip(toolTip);
    // The Tag holds the key that the click lambda in the constructor opens.
    b->setProperty("Tag", key);
}

void Shortcut_Layout(const QList<Shortcut_Bar *> &bars, double screenTwips)
{
    // For example, 18000 screen twips give w = 18000 / 9 - 100 = 1900, so slot i starts at 50 + i
    // × 1950, and slot 8 ends at 17550.
    const double w = screenTwips / SC_Per_Bar - 100;
    for (Shortcut_Bar *bar : bars)
        for (int slot = 0; slot < SC_Per_Bar; ++slot)
            bar->Place(slot, 50 + slot * (50 + w), w);
}

bool Shortcut_Fill(const QList<QPushButton *> &buttons)
{
    Recordset rs;
    // Rows are ordered by Index_Sc, so when two rows share an index, the later one overwrites the
    // earlier button.
    if (!MDL_Open_Recordset(rs, Con,
                            QStringLiteral("Select * from User_SC Where ID_U=? And Noe_Pr=? Order By Index_Sc"), 0,
                            {qlonglong(ID_U_Active), qlonglong(Noe_Pr)}))
        return false;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QVariant index = rs.Fields(QStringLiteral("Index_Sc"));
        const QString key = MDL_Null_Empty(rs.Fields(QStringLiteral("Name_Form"))).toString();
        if (Is_Null(index))
            continue;
        const int i = index.toInt();
        // Rows skipped here leave their button as it was; nothing in this function clears buttons
        // that no row names.
        if (i < 0 || i >= buttons.size() || i >= SC_Count || Mdl_User_MNU_Number(key) == 0)
            continue;
        Shortcut_Set(buttons[i], i, MDL_Null_Empty(rs.Fields(QStringLiteral("Caption"))).toString(),
                     MDL_Null_Empty(rs.Fields(QStringLiteral("ToolTip"))).toString(), key);
    }
    // Returns true even when every row was skipped.
    rs.Close();
    return true;
}

void Shortcut_Menu_Popup(int index, QWidget *button)
{
    // SC_Button becomes null if the widget is not a QAbstractButton. Both globals are there for
    // the menu's handlers to read.
    SC_Button = qobject_cast<QAbstractButton *>(button);
    SC_Index = index;
    frmLoad *holder = Load_frmLoad();
    // The menu belongs to the frmLoad holder form and opens at the current cursor position.
    holder->CMD_SC_MNU->popup(QCursor::pos());
}

void Shortcut_Edit_Show()
{
    // The editor lives on the stack, so it is destroyed when this function returns.
    frmUserSC editor(Command_Owner);
    Show_Modal(&editor);
}
