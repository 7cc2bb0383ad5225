/*
 * Shows the groups as a tree rooted at the company, for picking one into G_Code_G or editing them
 * from a context menu. L_Data reads every group, then places each one under its parent
 * breadth-first from root id 1. Each node keeps its id as an "R"-prefixed key, which Node and
 * Node_Id translate. Enter or a double-click picks the current node and accepts. A right-click
 * first selects the node under the cursor, then offers new, rename and delete, each allowed only
 * with the opener's right; after a change the tree is reloaded or the node renamed.
 */
#include "lists/frm_g_tree.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/session.h"
#include "lists/frm_g_new.h"
#include "ui/formregistry.h"
#include "ui/look.h"
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Group 1 is the root. It is never read as a row, since the query asks for ids above 1, and it is
// shown with the company's name.
constexpr qlonglong Root_Group = 1;
constexpr int Tree_Skin = 3;
const QString Box_Form = QStringLiteral("Frm_S_Dorvik");

QString nodeKey(qlonglong id)
{
    // Group 12 gets the key "R12"; Node_Id drops the first character to recover 12.
    return QStringLiteral("R") + QString::number(id);
}
} // namespace

frm_G_Tree::frm_G_Tree(QWidget *parent) : Form_Base(parent), tree_(new QTreeWidget(this)), menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("frm_G_Tree"));
    setWindowTitle(QStringLiteral("گروهبندي"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    tree_->setObjectName(QStringLiteral("TrV"));
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setContextMenuPolicy(Qt::DefaultContextMenu);
    tree_->installEventFilter(this);
    // Context-menu events arrive at the viewport, and key presses at the tree, so both are
    // filtered.
    tree_->viewport()->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { Pick(); });

    menu_->setObjectName(QStringLiteral("Mnu_right"));
    const std::pair<int, QString> items[] = {{Mnu_New, QStringLiteral("تعريف گروه جديد")},
                                             {Mnu_Rename, QStringLiteral("اصلاح نام گروه")},
                                             {Mnu_Delete, QStringLiteral("حذف گروه")}};
    for (const auto &[index, caption] : items) {
        QAction *a = menu_->addAction(caption);
        a->setObjectName(QStringLiteral("Mnu_right_Tree"));
        a->setProperty("Index", index);
        connect(a, &QAction::triggered, this, [this, index = index] { Mnu_right_Tree_Click(index); });
    }

    auto *top = new QVBoxLayout(this);
    top->addWidget(tree_);
    Button_Row({Row_Gap, "cmdExit"}, top);
    Form_Load_Common();
    Mdl_Form_Skin(this, Tree_Skin);
    // 8400 twips wide; the main window's height less 2500 twips.
    const QWidget *main = parent ? parent->window() : nullptr;
    // With a main window 900 pixels high, the height is 733; it is never below 300, and it is 450
    // when there is no parent.
    resize(560, std::max(300, main ? main->height() - 167 : 450));
}

void frm_G_Tree::showEvent(QShowEvent *e)
{
    Form_Base::showEvent(e);
    // The tree loads only while it is empty, so showing the dialog again keeps its nodes and
    // selection.
    if (tree_->topLevelItemCount() == 0)
        L_Data();
    tree_->setFocus(Qt::ActiveWindowFocusReason);
}

qlonglong frm_G_Tree::Node_Id(const QTreeWidgetItem *node)
{
    // A null node gives 0.
    return node ? node->data(0, Qt::UserRole).toString().mid(1).toLongLong() : 0;
}

QTreeWidgetItem *frm_G_Tree::Node(qlonglong id) const
{
    const QString key = nodeKey(id);
    // A linear walk over every node, comparing keys.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Every group is placed under its parent whatever the order of their ids;
// a group whose chain of parents never reaches the root is left out.
void frm_G_Tree::L_Data()
{
    tree_->clear();
    auto *root = new QTreeWidgetItem(tree_, {Company_Name});
    root->setData(0, Qt::UserRole, nodeKey(Root_Group));
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));

    Recordset rs;
    // Parent id maps to children; the query's order keeps each list ascending by id.
    QMap<qlonglong, QList<std::pair<qlonglong, QString>>> children; // parent -> (id, name), ids ascending
    if (MDL_Open_Recordset(rs, Con_H,
                           QStringLiteral("Select ID_G_Groh, Code_GB, Name_G From G_Groh Where ID_G_Groh > 1 "
                                          " Order By ID_G_Groh "))) {
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            children[rs["Code_GB"].toLongLong()].append({rs["ID_G_Groh"].toLongLong(), rs["Name_G"].toString()});
    }
    // A group is placed at most once, which also stops a cycle of parents from looping.
    QSet<qlonglong> placed{Root_Group};
    QList<std::pair<QTreeWidgetItem *, qlonglong>> open{{root, Root_Group}};
    // Children are taken queue-first, so parents come before their children. Group 5 under 12,
    // with 12 under the root: 12 is placed first, then 5 beneath it.
    while (!open.isEmpty()) {
        const auto [parentNode, parentId] = open.takeFirst();
        for (const auto &[id, name] : children.value(parentId)) {
            if (placed.contains(id))
                continue;
            placed.insert(id);
            auto *node = new QTreeWidgetItem(parentNode, {name});
            node->setData(0, Qt::UserRole, nodeKey(id));
            node->setIcon(0, root->icon(0));
            open.append({node, id});
        }
    }
    tree_->expandAll();
    // Reselects the group last picked, if it is still in the tree.
    Select(G_Code_G);
}

void frm_G_Tree::Select(qlonglong id)
{
    // The root, and ids at or below it, are never selected.
    if (id <= Root_Group)
        return;
    if (QTreeWidgetItem *node = Node(id)) {
        tree_->setCurrentItem(node);
        tree_->scrollToItem(node);
    }
}

void frm_G_Tree::Pick()
{
    QTreeWidgetItem *node = tree_->currentItem();
    if (!node)
        return;
    // The picked id goes to the global G_Code_G before the dialog is accepted.
    G_Code_G = Node_Id(node);
    accept();
}

bool frm_G_Tree::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == tree_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Pick();
            return true;
        }
    }
    if (watched == tree_->viewport() && e->type() == QEvent::ContextMenu) {
        const auto *c = static_cast<QContextMenuEvent *>(e);
        // The node under the cursor becomes current, so the menu acts on it; on empty space the
        // current node stays.
        if (QTreeWidgetItem *node = tree_->itemAt(c->pos()))
            tree_->setCurrentItem(node);
        menu_->exec(c->globalPos());
        tree_->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return Form_Base::eventFilter(watched, e);
}

// Editing the groups needs the right of the form that opened the tree.
bool frm_G_Tree::May_Edit()
{
    // With no right name given, the box form's right is checked.
    return Mdl_User_Form_Access(Right_Name.isEmpty() ? Box_Form : Right_Name, true);
}

void frm_G_Tree::Mnu_right_Tree_Click(int index)
{
    QTreeWidgetItem *node = tree_->currentItem();
    if (!node)
        return;
    const qlonglong id = Node_Id(node);
    // Only "new" is allowed on the root.
    if (index != Mnu_New && id == Root_Group)
        return;
    if (QWidget *exit = Button(QStringLiteral("cmdExit")))
        exit->setFocus(Qt::OtherFocusReason);
    if (May_Edit()) {
        if (index == Mnu_New)
            New_Group(id);
        else if (index == Mnu_Rename)
            Rename_Group(id);
        else if (index == Mnu_Delete)
            Delete_Group(id);
    }
    tree_->setFocus(Qt::OtherFocusReason);
}

void frm_G_Tree::New_Group(qlonglong parent)
{
    // The flag is cleared first, so only a save in this dialog sets it.
    IS_Save_Code = false;
    frm_G_New dlg(this);
    dlg.Code_GB = parent;
    dlg.Code_G = 0;
    Mdl_Show_Form(&dlg, this, true, false);
    if (!IS_Save_Code)
        return;
    L_Data();
    Select(dlg.Saved_ID);
}

void frm_G_Tree::Rename_Group(qlonglong id)
{
    IS_Save_Code = false;
    frm_G_New dlg(this);
    dlg.Code_G = id;
    dlg.Code_GB = 0;
    Mdl_Show_Form(&dlg, this, true, false);
    if (!IS_Save_Code)
        return;
    // With the id unchanged, only the node's text is updated, with no reload.
    if (dlg.Saved_ID == id) {
        if (QTreeWidgetItem *node = Node(id))
            node->setText(0, dlg.Name_G);
        return;
    }
    // Renumbered: the keys change.
    L_Data();
    Select(dlg.Saved_ID);
}

void frm_G_Tree::Delete_Group(qlonglong id)
{
    // The name is read before the row is gone and handed to the delete call.
    const QString name =
        MDL_Find_Data(Con_H, QStringLiteral("Select Name_G From G_Groh Where ID_G_Groh = ?"), {id}).toString();
    if (!MDL_Delete_Recordset(Con_H, name, QStringLiteral("Delete From G_Groh Where ID_G_Groh = ?"), {id}))
        return;
    // Operation 3 is logged only after the delete succeeds.
    Mdl_User_Opr_Log(3, id, windowTitle());
    L_Data();
}

void Register_Group_Forms()
{
    // Both group forms can be created by name, with their owner.
    Register_Form(QStringLiteral("frm_G_Tree"), [](QWidget *owner) { return new frm_G_Tree(owner); });
    Register_Form(QStringLiteral("frm_G_New"), [](QWidget *owner) { return new frm_G_New(owner); });
}
