/*
 * Shows pictures in a clickable box and moves their bytes between picture files, the box and a
 * record set row. Picture_File_Read checks a file's size and content before its bytes go to
 * setPicture_Data. MDL_Save_Picture writes the box's kept bytes, or a PNG encoding when there are
 * none, together with their count. MDL_Load_Picture feeds stored bytes back through
 * setPicture_Data.
 */
#include "ui/picture.h"
#include "core/busy.h"
#include "core/database.h"
#include "core/msgbox.h"
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>

namespace {

const QString Msg_File_Unreadable = QStringLiteral("فايل تصوير قابل خواندن نيست");
const QString Msg_File_Too_Big = QStringLiteral("حجم فايل تصوير بيش از حد مجاز است (حداكثر %1 كيلوبايت)");
const QString Msg_Not_Picture = QStringLiteral("اين فايل تصوير نيست يا نوع آن شناخته نمي شود");

// The picture the bytes hold, or a null pixmap.
QPixmap decode(const QByteArray &bytes)
{
    QPixmap p;
    if (!bytes.isEmpty())
        p.loadFromData(bytes);
    return p;
}

} // namespace

// --- the picture box ------------------------------------------------------------------

Picture_Box::Picture_Box(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setCursor(Qt::PointingHandCursor);
}

void Picture_Box::setPicture(const QPixmap &p)
{
    picture_ = p;
    // The old file bytes no longer match the picture. Clearing them makes a later save encode the
    // picture as PNG.
    data_.clear();
    showScaled();
}

bool Picture_Box::setPicture_Data(const QByteArray &bytes)
{
    const QPixmap p = decode(bytes);
    if (p.isNull())
        return false;
    picture_ = p;
    data_ = bytes;
    showScaled();
    return true;
}

void Picture_Box::showScaled()
{
    if (picture_.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // The picture is always scaled from the kept original, so repeated resizes lose no quality.
    // The 1 by 1 floor keeps a box that is not yet laid out from asking for an empty size.
    setPixmap(picture_.scaled(contentsRect().size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                              Qt::SmoothTransformation));
}

void Picture_Box::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    showScaled();
}

void Picture_Box::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // A click counts only for the left button, on an enabled box, with the release inside the box,
    // so dragging out of the box cancels it.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

// --- files ------------------------------------------------------------------------------

bool Picture_File_Read(const QString &path, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    // The size is checked before opening, so a large file is refused without being read.
    if (info.isFile() && info.size() > Picture_Max_Bytes) {
        *error = Msg_File_Too_Big.arg(Picture_Max_Bytes / 1024);
        return false;
    }
    QFile f(path);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
        *error = Msg_File_Unreadable;
        return false;
    }
    // Read one byte past the limit: a file that grew since it was looked at
    // is still refused.
    const QByteArray b = f.read(Picture_Max_Bytes + 1);
    if (b.size() > Picture_Max_Bytes) {
        *error = Msg_File_Too_Big.arg(Picture_Max_Bytes / 1024);
        return false;
    }
    // Decoding proves the bytes are a picture the box can show before they are handed back.
    if (b.isEmpty() || decode(b).isNull()) {
        *error = Msg_Not_Picture;
        return false;
    }
    *bytes = b;
    return true;
}

// --- the database -------------------------------------------------------------------------

bool MDL_Save_Picture(const Picture_Box *picture, Recordset &rs, const QString &pictureColumn,
                      const QString &sizeColumn)
{
    const auto fail = [](const QString &description) {
        Mdl_MsgBox(description, 0);
        return false;
    };
    // Missing columns or no current row fail before anything is written.
    if (rs.FieldIndex(pictureColumn) < 0 || rs.FieldIndex(sizeColumn) < 0 || rs.EOF_() || rs.BOF_())
        return fail(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                                   "ordinal."));
    if (!picture || !picture->hasPicture()) {
        // Typed null values are used so that each column gets Null of its own type.
        rs.setField(pictureColumn, QVariant(QMetaType::fromType<QByteArray>()));
        rs.setField(sizeColumn, QVariant(QMetaType::fromType<int>()));
        return true;
    }
    QByteArray bytes = picture->Picture_Data();
    if (bytes.isEmpty()) {
        // A picture that came from no file is stored in the PNG format.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture->Picture().save(&buffer, "PNG"))
            bytes.clear();
    }
    if (bytes.isEmpty())
        return fail(Msg_Not_Picture);
    // The size limit holds for the PNG encoding too.
    if (bytes.size() > Picture_Max_Bytes)
        return fail(Msg_File_Too_Big.arg(Picture_Max_Bytes / 1024));
    // Both columns are written only after every check has passed, so a failure leaves the row as
    // it was.
    rs.setField(sizeColumn, int(bytes.size()));
    rs.setField(pictureColumn, bytes);
    return true;
}

bool MDL_Load_Picture(const Recordset &rs, const QString &pictureColumn, const QString &sizeColumn,
                      Picture_Box *picture)
{
    Busy_Pointer wait(true);
    if (!picture)
        return false;
    const QVariant size = rs.Fields(sizeColumn);
    const qint64 length = size.isValid() && !size.isNull() ? size.toLongLong() : 0;
    if (length <= 0)
        return false;
    const QVariant stored = rs.Fields(pictureColumn);
    if (!stored.isValid() || stored.isNull())
        return false;
    // Only as many bytes as the size column counts are decoded: a size of 1000 over a 1024-byte
    // value uses the first 1000. Bytes that hold no picture leave the box as it was.
    return picture->setPicture_Data(stored.toByteArray().left(length));
}
