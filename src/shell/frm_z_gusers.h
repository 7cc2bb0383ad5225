// The users' activity report: the operation log narrowed by user code,
// record code, date, hour and kind of operation, printed from the template
// "User_Op".
#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Z_Date;

class frm_Z_GUsers : public QDialog
{
    Q_OBJECT
public:
    explicit frm_Z_GUsers(QWidget *parent = nullptr);

    QList<QCheckBox *> CheBox;     // 0 user code, 1 record code, 2 date, 3 hour, 4 kind
    QList<QLineEdit *> TxT;        // 0-1 user codes, 2-3 record codes, 4-5 hours
    QList<Z_Date *> ZDate;         // the array Z_Date: from, to
    QList<QComboBox *> Combox;     // 0 kind, 1 report kind, 2 sort order
    QList<QLabel *> SkinLabel1, SkinLabel2; // "از", "تا" of the first four rows
    QPushButton *cmdSelect = nullptr, *cmdExit = nullptr;

    // The selection formula and the sort field of the ticked filters.
    QString Selection() const;
    QString Sort_Field() const;
public Q_SLOTS:
    bool S_Data();
    void cmdSelect_Click();
    void cmdExit_Click();
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    void cheBoxClicked(int index);
    QWidget *nextAfter(QWidget *w) const;
};
