// The laid-out rectangles of a Qt Designer form, read from the form file, so
// that a window test checks the window against its form and copies no numbers.
#pragma once

#include <QFile>
#include <QRect>
#include <QString>
#include <QXmlStreamReader>

#include <map>

namespace korvilen::test {

// Every widget's rectangle by its object name, the form's own window
// included; empty when the file cannot be read.
inline std::map<QString, QRect> FormGeometry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::map<QString, QRect> rects;
    QXmlStreamReader xml(&file);
    QString widget;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("widget")) {
            widget = xml.attributes().value("name").toString();
        } else if (xml.name() == QLatin1String("rect")) {
            int v[4] = {};
            for (int& n : v) {
                xml.readNextStartElement();
                n = xml.readElementText().toInt();
            }
            rects[widget] = QRect(v[0], v[1], v[2], v[3]);
        }
    }
    return rects;
}

}  // namespace korvilen::test
