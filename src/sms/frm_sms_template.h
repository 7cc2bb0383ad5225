// Message templates (table SMS_Template of the main database): the editor
// the code-table picker opens from its new and edit buttons, and the pick of
// a template into a text box.
#pragma once
#include "ui/form.h"

// Lets the user pick a template in the code-table picker (the form
// registered as "frm_Z_Sel_HPS") and, on a pick, replaces the whole text of
// `box` by the template's text, placeholders as stored. Nothing changes
// when nothing is picked. The picker gets its settings as properties by
// name before it is shown: Name_Fild, Name_ID, Name_Name, me_Caption,
// SQL_Plus and zCon (the connection's name); it hands the pick back in
// Code_Return.
void Mdl_SMS_Select_Template(QWidget *box);

class frm_SMS_Template : public Form_Base
{
    Q_OBJECT
public:
    // Opens on the template Sel_Code_Tmpl names (0 or less: a new one), in
    // edit mode.
    explicit frm_SMS_Template(QWidget *parent = nullptr);
    // The template being edited; 0 for a new one.
    long Code_Edited() const { return code_; }

public Q_SLOTS:
    // Clears the form, then shows the template with that code.
    void L_Data(long code);
    // Stores the boxes into that template, or into a new one when there is none.
    bool S_Data(long code);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

public:
    void done(int r) override;

protected:
    void Version_Reload() override { L_Data(code_); }

private:
    long code_ = 0;
};
