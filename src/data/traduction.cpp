#include "data/traduction.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

bool InstalleTraductionQt(const QLocale& locale) {
    static QTranslator* traduction = nullptr;
    if (traduction) return true;
    if (locale.language() != QLocale::French) return false;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    traduction = t.release();
    QCoreApplication::installTranslator(traduction);
    return true;
}
