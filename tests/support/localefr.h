#pragma once
// A French desktop's C locale inside a test. Qt applies the environment's
// locale to the C library at start; a French one makes printf write "1,5"
// and strtod stop reading "1.5" at the point. Tests of anything that reads
// or writes numbers switch to it to prove the result does not change.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <string>

namespace localefr {

inline const char* Nom() {
    return "fr_FR.UTF-8";
}

// True when the C library can take the French locale here (the test
// command generates it when the machine lacks it and gives its folder in
// LOCPATH).
inline bool Disponible() {
    const char* avant = std::setlocale(LC_ALL, nullptr);
    const std::string garde = avant ? avant : "C";
    const bool ok = std::setlocale(LC_ALL, Nom()) != nullptr;
    std::setlocale(LC_ALL, garde.c_str());
    return ok;
}

// The environment of a child process running under the French locale.
inline QProcessEnvironment Environnement(QProcessEnvironment env) {
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(Nom()));
    return env;
}

// Switches the whole C locale to French for the life of the object.
class TLocaleFrancaise {
public:
    TLocaleFrancaise() {
        const char* avant = std::setlocale(LC_ALL, nullptr);
        garde_ = avant ? avant : "C";
        actif_ = std::setlocale(LC_ALL, Nom()) != nullptr;
    }
    ~TLocaleFrancaise() { std::setlocale(LC_ALL, garde_.c_str()); }
    TLocaleFrancaise(const TLocaleFrancaise&) = delete;
    TLocaleFrancaise& operator=(const TLocaleFrancaise&) = delete;

    // The locale took: the C library now writes a comma.
    bool actif() const {
        char t[16];
        std::snprintf(t, sizeof t, "%.1f", 1.5);
        return actif_ && QByteArray(t) == "1,5";
    }

private:
    std::string garde_;
    bool actif_ = false;
};

} // namespace localefr

// Skips the test when the French locale is missing, unless the test
// command asked for it (ONDAXIS_EXIGE_FR=1), where its absence is a failure.
#define EXIGE_LOCALE_FRANCAISE(disponible)                                                         \
    do {                                                                                           \
        if (!(disponible)) {                                                                       \
            if (qEnvironmentVariableIntValue("ONDAXIS_EXIGE_FR") == 1)                             \
                QFAIL("the French locale fr_FR.UTF-8 is missing (LOCPATH?)");                      \
            QSKIP("the French locale fr_FR.UTF-8 is missing on this machine");                     \
        }                                                                                          \
    } while (false)
