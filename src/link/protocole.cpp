/*
 * Builds and cuts the frames that carry requests and answers, and turns macros and service names
 * into their travelling form. Received bytes go into a reader with Ajoute and come out of Suivant
 * one whole frame at a time; an execute payload then passes through DecodeMacro and LignesMacro to
 * become lines. An invalid header stops a reader for good, so its conversation cannot resume.
 */
#include "link/protocole.h"

#include "data/texte.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>

#include <unistd.h>

namespace lien {

namespace {

bool TypeConnu(char c) {
    switch (static_cast<TTrame>(c)) {
    case TTrame::Connexion:
    case TTrame::Avis:
    case TTrame::Execution:
    case TTrame::Accuse:
    case TTrame::Refus:
    case TTrame::Donnees:
        return true;
    }
    return false;
}

// Only A to Z are folded, whatever the locale: "É" and "é" remain different names.
QChar MinusculeAscii(QChar c) {
    return (c >= QChar('A') && c <= QChar('Z')) ? QChar(c.unicode() + ('a' - 'A')) : c;
}

} // namespace

// A macro "CLIP|ADD" has a 9-byte payload with its NUL, so the frame is 'X', 0, 0, 0, 9 and the
// payload, 14 bytes in all.
QByteArray CodeTrame(TTrame type, const QByteArray& charge) {
    QByteArray r;
    r.reserve(TailleEntete + charge.size());
    r.append(static_cast<char>(type));
    char longueur[4];
    qToBigEndian(static_cast<quint32>(charge.size()), longueur);
    r.append(longueur, 4);
    r.append(charge);
    return r;
}

void TLecteurTrames::Ajoute(const QByteArray& octets) {
    if (!invalide_) tampon_.append(octets);
}

bool TLecteurTrames::Pret() const {
    if (invalide_ || tampon_.size() < TailleEntete) return false;
    const char type = tampon_.at(0);
    const quint32 longueur = qFromBigEndian<quint32>(tampon_.constData() + 1);
    // An invalid header counts as ready without being marked here: it is the next Suivant that
    // sets the invalid state.
    if (!TypeConnu(type) || longueur > TailleMaxCharge) return true;
    return tampon_.size() >= TailleEntete + static_cast<qsizetype>(longueur);
}

std::optional<TMessage> TLecteurTrames::Suivant() {
    if (invalide_ || tampon_.size() < TailleEntete) return std::nullopt;
    const char type = tampon_.at(0);
    const quint32 longueur = qFromBigEndian<quint32>(tampon_.constData() + 1);
    // The length is checked before its payload is awaited, otherwise a false header could make the
    // buffer grow towards 4 GiB.
    if (!TypeConnu(type) || longueur > TailleMaxCharge) {
        invalide_ = true;
        tampon_.clear();
        return std::nullopt;
    }
    const qsizetype total = TailleEntete + static_cast<qsizetype>(longueur);
    // An incomplete frame stays whole in the buffer, and its header is read again at the next
    // call.
    if (tampon_.size() < total) return std::nullopt;
    TMessage m;
    m.type = static_cast<TTrame>(type);
    m.charge = tampon_.mid(TailleEntete, static_cast<qsizetype>(longueur));
    tampon_.remove(0, total);
    return m;
}

QByteArray CodeMacro(const QString& macro) {
    QByteArray r = VersWindows1252(macro);
    r.append('\0');
    return r;
}

QString DecodeMacro(const QByteArray& charge) {
    const qsizetype fin = charge.indexOf('\0');
    return DepuisWindows1252(fin < 0 ? charge : charge.left(fin));
}

QStringList LignesMacro(const QString& texte) {
    QStringList lignes;
    QString ligne;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte.at(i);
        if (c == QChar('\r') || c == QChar('\n')) {
            lignes.append(ligne);
            ligne.clear();
            // CR LF is one break: without this skip, "a\r\nb" would give an empty line between "a"
            // and "b".
            if (c == QChar('\r') && i + 1 < n && texte.at(i + 1) == QChar('\n')) ++i;
        } else {
            ligne += c;
        }
    }
    if (!ligne.isEmpty()) lignes.append(ligne);
    return lignes;
}

QString CheminService(const QString& service) {
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dossier.isEmpty()) {
        // No runtime folder at all: a private folder of our own in /tmp.
        dossier = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(getuid());
        // mkpath also succeeds when the folder is already there, so the owner-only rights are set
        // again at each call.
        if (QDir().mkpath(dossier))
            QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString nom;
    nom.reserve(service.size());
    for (const QChar c : service)
        nom += (c == QChar('/') || c == QChar('\0')) ? QChar('_') : MinusculeAscii(c);
    return dossier + QChar('/') + nom + QStringLiteral(".dde");
}

bool MemeNom(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (MinusculeAscii(a.at(i)) != MinusculeAscii(b.at(i))) return false;
    return true;
}

} // namespace lien
