// The group tree of the boxes: every group under a root that carries the
// institution's name. A group is picked by a double click or Enter; the
// right-click menu adds a sub-group, renames or deletes a group.
#pragma once
#include "ui/form.h"

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

class frm_G_Tree : public Form_Base
{
    Q_OBJECT
    Q_PROPERTY(qlonglong G_Code_G MEMBER G_Code_G)
    Q_PROPERTY(QString Right_Name MEMBER Right_Name)
public:
    // The menu's items by their index.
    enum Menu_Item { Mnu_New = 0, Mnu_Rename = 10, Mnu_Delete = 20 };

    explicit frm_G_Tree(QWidget *parent = nullptr);

    // On entry the group to preselect; after a pick the picked group,
    // unchanged when the window closes without one.
    qlonglong G_Code_G = 0;
    // The form whose right editing the groups needs (the form that opened
    // the tree); empty: the box form's.
    QString Right_Name;

    QTreeWidget *TrV() const { return tree_; }
    QMenu *Mnu_right() const { return menu_; }
    // The node of a group, or nullptr.
    QTreeWidgetItem *Node(qlonglong id) const;
    // The group id of a node (the number after "R" in its key).
    static qlonglong Node_Id(const QTreeWidgetItem *node);

    // Builds the tree from the table, every node open, G_Code_G selected.
    void L_Data();

public Q_SLOTS:
    // Runs an item of the right-click menu on the selected node.
    void Mnu_right_Tree_Click(int index);
    // Picks the selected node and closes.
    void Pick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    bool May_Edit();
    void New_Group(qlonglong parent);
    void Rename_Group(qlonglong id);
    void Delete_Group(qlonglong id);
    void Select(qlonglong id);
    QTreeWidget *tree_;
    QMenu *menu_;
};

// The group windows, registered under their names.
void Register_Group_Forms();
