#pragma once

#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"

#include <QRegularExpression>
#include <QString>
#include <QWidget>

namespace bv::test {

// The code page 932 form of a UTF-8 text, as the windows show it.
inline QString cp(const char *utf8)
{
    return toQt(sj(utf8));
}

// A caption as it reads, without its access key: "追加(&A)" reads "追加", "Se&tting" "Setting".
inline QString plainCaption(const QString &caption)
{
    static const QRegularExpression keyInParentheses(QStringLiteral("\\(&[^&]\\)"));
    const QString text = QString(caption).remove(keyInParentheses);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i; // "&&" is an ampersand, "&x" the key x
        out += text[i];
    }
    return out;
}

// The control of a window by its id, or null where it has none of that type.
template <typename T, typename E> T *find(const QWidget *w, E c)
{
    return control<T>(w, ctl(c));
}

} // namespace bv::test
