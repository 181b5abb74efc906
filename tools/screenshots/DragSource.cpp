// A small window that drags the files named on its command line, as a file manager
// does (file URLs, copy), as soon as the mouse button is pressed in it. It ends once
// the drop is finished (the target has taken the files), or after 30 seconds.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> files) : files(std::move(files))
    {
        setWindowTitle(QStringLiteral("drag-source"));
        setGeometry(0, 0, 120, 120);
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || started)
            return;
        started = true;
        auto* data = new QMimeData;
        data->setUrls(files);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const QPointer<QDrag> alive(drag);
        if (drag->exec(Qt::CopyAction, Qt::CopyAction) == Qt::IgnoreAction)
            return QCoreApplication::exit(1);
        // The target fetches the files after the drop; the drag lives until it is done.
        if (!alive)
            return QCoreApplication::exit(0);
        connect(drag, &QObject::destroyed, qApp, [] { QCoreApplication::exit(0); });
    }

private:
    const QList<QUrl> files;
    bool started = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QList<QUrl> files;
    for (const QString& path : application.arguments().mid(1))
        files << QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    DragSource source(files);
    source.show();
    return application.exec();
}
