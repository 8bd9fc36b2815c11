#pragma once
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace testsupport {

// The number of pages in the PDF file at path, or -1 when it cannot be read
// or is no PDF.
inline int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray data = file.readAll();
    if (!data.startsWith("%PDF-")) {
        return -1;
    }
    // Page objects, not the page tree ("/Type /Pages").
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(data).count(page));
}

} // namespace testsupport
