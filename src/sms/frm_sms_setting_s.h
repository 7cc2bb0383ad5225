// The boxes edition's thank-you message: its template and its switch, two
// columns of the edition settings row.
#pragma once
#include "ui/form.h"

class frm_SMS_Setting_S : public Form_Base
{
    Q_OBJECT
public:
    explicit frm_SMS_Setting_S(QWidget *parent = nullptr);

    // The placeholder buttons: caption and the text each appends (index 10
    // appends the institution's name itself).
    struct Magic
    {
        const char *caption;
        const char *inserts;
    };
    static const Magic Magics[11];

public Q_SLOTS:
    // The settings row into the switch and the template box.
    void L_Data();
    // The switch and the trimmed template into the settings row.
    bool S_Data();
    void cmdSave_Click();
    // Appends button i's text at the end of the template (only while the
    // template box is enabled), then focuses the box.
    void cmd_Magic_Click(int index);
    void cmd_Template_Click();

protected:
    void Version_Reload() override { L_Data(); }

private:
    // The template box and its buttons follow the switch.
    void switchChanged();
};
