// Pictures kept in the database: a binary column holding the bytes of the
// picture file beside a size column holding their count, on one row of a
// record set. The bytes move in memory; no file is written on the way.
#pragma once
#include <QByteArray>
#include <QLabel>
#include <QPixmap>
#include <QString>

class Recordset;

// The largest picture file the program stores (report logos are small).
constexpr qint64 Picture_Max_Bytes = 2 * 1024 * 1024;

// An image control that keeps the bytes of the file its picture came from,
// so a stored picture is the chosen file byte for byte. "Picture" is the
// shown picture; a null pixmap means no picture. Writing "Picture" (as the
// clearing routine does) forgets the file bytes.
class Picture_Box : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
public:
    explicit Picture_Box(QWidget *parent = nullptr);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap &p);
    // The bytes of the picture file; empty when the picture came from no file.
    QByteArray Picture_Data() const { return data_; }
    // Shows the picture that the bytes hold; false (the box unchanged) when
    // they hold no picture.
    bool setPicture_Data(const QByteArray &bytes);
    bool hasPicture() const { return !picture_.isNull(); }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void showScaled();
    QPixmap picture_;
    QByteArray data_;
};

// Reads a picture file for a picture box. False with *error set to a
// message for the user when the file cannot be read, is larger than
// Picture_Max_Bytes, or holds no picture the program can show.
bool Picture_File_Read(const QString &path, QByteArray *bytes, QString *error);

// Writes the picture of the box into the current row of the record set:
// the file bytes and their count, or Null in both columns when the box
// shows no picture. A failure is shown in a plain message box and leaves
// both columns as they were; returns false then.
bool MDL_Save_Picture(const Picture_Box *picture, Recordset &rs, const QString &pictureColumn,
                      const QString &sizeColumn);

// Shows the picture of the current row in the box. A row without a picture,
// or whose bytes hold no picture, leaves the box's picture as it was.
// Failures pass silently; returns true when a picture was shown.
bool MDL_Load_Picture(const Recordset &rs, const QString &pictureColumn, const QString &sizeColumn,
                      Picture_Box *picture);
