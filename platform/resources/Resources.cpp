/*
 * Looks up program resources by base name without regard to case, through an index built on first
 * use from every file under ":/pictoria", then reads their bytes or decodes them as an image.
 * Numbered lookups turn the number into its decimal name, so 267 finds "267.bmp".
 */
#include "platform/resources/Resources.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace platform {

namespace {

// Built once: lower-case base name -> resource path.
const QHash<QString, QString>& Index()
{
    // A function-local static, so the resource tree is walked once, on the first lookup.
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> names;
        QDirIterator it(":/pictoria", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString path = it.next();
            QString base = QFileInfo(path).completeBaseName().toLower();
            // When two files share a base name, such as "267.bmp" and "267.wav", only the first
            // the iterator yields is indexed.
            if (!names.contains(base))
                names.insert(base, path);
        }
        return names;
    }();
    return index;
}

}  // namespace

std::optional<QByteArray> ResourceBytes(const std::string& name)
{
    auto it = Index().find(QString::fromStdString(name).toLower());
    if (it == Index().end())
        return std::nullopt;
    QFile file(it.value());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QImage ResourceImage(const std::string& name)
{
    std::optional<QByteArray> bytes = ResourceBytes(name);
    if (!bytes)
        return {};
    QImage image;
    // Bytes that do not decode leave the image null, as a missing resource does.
    image.loadFromData(*bytes);
    return image;
}

std::optional<QByteArray> ResourceBytes(int number) { return ResourceBytes(std::to_string(number)); }

QImage ResourceImage(int number) { return ResourceImage(std::to_string(number)); }

}  // namespace platform
