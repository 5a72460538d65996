#include "data/fichierini.h"

#include "data/erreurs.h"
#include "data/nombres.h"
#include "data/texte.h"

#include <QFile>
#include <QStringDecoder>

#include <limits>

namespace {

const QByteArray MarqueUtf8("\xEF\xBB\xBF");

bool egal(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A name or value on one line: line breaks become blanks.
QString surUneLigne(QString s) {
    s.replace(QChar('\r'), QChar(' '));
    s.replace(QChar('\n'), QChar(' '));
    return s.trimmed();
}

// A key that reads back as the same key: not empty, no "=", and not
// starting like a comment or a section header.
bool cleValide(const QString& cle) {
    return !cle.isEmpty() && !cle.contains(QChar('=')) && !cle.startsWith(QChar(';')) &&
           !cle.startsWith(QChar('#')) && !cle.startsWith(QChar('['));
}

bool litEntier(const QString& texte, int& resultat) {
    const QString s = texte.trimmed();
    qsizetype i = 0;
    bool negatif = false;
    if (i < s.size() && (s[i] == QChar('+') || s[i] == QChar('-'))) negatif = s[i++] == QChar('-');
    if (i == s.size()) return false;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < QChar('0') || s[i] > QChar('9')) return false;
        v = v * 10 + (s[i].unicode() - '0');
        if (v > qint64(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negatif) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    resultat = static_cast<int>(v);
    return true;
}

} // namespace

TFichierIni::TFichierIni(const QString& chemin) : chemin_(chemin) {
    charge();
}

void TFichierIni::charge() {
    QFile f(chemin_);
    if (!f.exists()) return;
    if (!f.open(QIODevice::ReadOnly)) {
        illisible_ = true;
        return;
    }
    QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        illisible_ = true;
        return;
    }
    f.close();

    // The byte order marks in front, however many, are kept as they were
    // read, whatever the encoding of the rest: the first line after them
    // is read as any other.
    qsizetype debut = 0;
    while (octets.mid(debut, MarqueUtf8.size()) == MarqueUtf8)
        debut += MarqueUtf8.size();
    marques_ = octets.left(debut);
    octets.remove(0, debut);
    // A mark further on is part of the text, never dropped by the decoder.
    QStringDecoder decodeur(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                        QStringConverter::Flag::ConvertInitialBom);
    QString texte = decodeur(octets);
    utf8_ = !decodeur.hasError();
    if (!utf8_) texte = DepuisWindows1252(octets);

    QStringList lignes = texte.split(QChar('\n'));
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    lignes_.reserve(lignes.size());
    for (QString& l : lignes) {
        if (l.endsWith(QChar('\r'))) l.chop(1);
        Ligne ligne;
        ligne.texte = l;
        const QString s = l.trimmed();
        if (s.isEmpty() || s.startsWith(QChar(';')) || s.startsWith(QChar('#'))) {
            // comment or blank line
        } else if (s.size() >= 2 && s.startsWith(QChar('[')) && s.endsWith(QChar(']'))) {
            ligne.genre = Genre::Entete;
            ligne.nom = s.mid(1, s.size() - 2).trimmed();
        } else if (const qsizetype egalite = s.indexOf(QChar('=')); egalite > 0) {
            ligne.nom = s.left(egalite).trimmed();
            if (!ligne.nom.isEmpty()) {
                ligne.genre = Genre::Entree;
                ligne.valeur = s.mid(egalite + 1).trimmed();
            }
        }
        lignes_.append(ligne);
    }
}

int TFichierIni::chercheEntete(const QString& section) const {
    for (int i = 0; i < lignes_.size(); ++i)
        if (lignes_[i].genre == Genre::Entete && egal(lignes_[i].nom, section)) return i;
    return -1;
}

int TFichierIni::cherche(const QString& section, const QString& cle) const {
    bool dedans = false;
    for (int i = 0; i < lignes_.size(); ++i) {
        const Ligne& l = lignes_[i];
        if (l.genre == Genre::Entete)
            dedans = egal(l.nom, section);
        else if (dedans && l.genre == Genre::Entree && egal(l.nom, cle))
            return i;
    }
    return -1;
}

bool TFichierIni::valeurDe(const QString& section, const QString& cle, QString& valeur) const {
    const int i = cherche(section.trimmed(), cle.trimmed());
    if (i < 0) return false;
    valeur = lignes_[i].valeur;
    return true;
}

QString TFichierIni::ReadString(const QString& section, const QString& cle,
                                const QString& defaut) const {
    QString v;
    return valeurDe(section, cle, v) ? v : defaut;
}

void TFichierIni::WriteString(const QString& section, const QString& cle, const QString& valeur) {
    const QString sec = surUneLigne(section);
    const QString k = surUneLigne(cle);
    // A name that could not be read back is not written at all: writes
    // happen while windows close, where nothing may throw.
    if (sec.isEmpty() || !cleValide(k)) return;
    const QString v = surUneLigne(valeur);

    const int i = cherche(sec, k);
    if (i >= 0) {
        Ligne& l = lignes_[i];
        if (l.valeur != v) {
            l.valeur = v;
            l.texte = l.nom + QChar('=') + v;
        }
        return;
    }

    Ligne entree;
    entree.genre = Genre::Entree;
    entree.nom = k;
    entree.valeur = v;
    entree.texte = k + QChar('=') + v;

    const int h = chercheEntete(sec);
    if (h < 0) {
        if (!lignes_.isEmpty() && !lignes_.last().texte.trimmed().isEmpty())
            lignes_.append(Ligne());
        Ligne entete;
        entete.genre = Genre::Entete;
        entete.nom = sec;
        entete.texte = QChar('[') + sec + QChar(']');
        lignes_.append(entete);
        lignes_.append(entree);
        return;
    }
    int position = h + 1;
    for (int j = h + 1; j < lignes_.size() && lignes_[j].genre != Genre::Entete; ++j)
        if (lignes_[j].genre == Genre::Entree) position = j + 1;
    lignes_.insert(position, entree);
}

int TFichierIni::ReadInteger(const QString& section, const QString& cle, int defaut) const {
    QString v;
    int r = 0;
    return valeurDe(section, cle, v) && litEntier(v, r) ? r : defaut;
}

void TFichierIni::WriteInteger(const QString& section, const QString& cle, int valeur) {
    WriteString(section, cle, QString::number(valeur));
}

bool TFichierIni::ReadBool(const QString& section, const QString& cle, bool defaut) const {
    QString v;
    if (!valeurDe(section, cle, v)) return defaut;
    int n = 0;
    if (litEntier(v, n)) return n != 0;
    if (egal(v, QStringLiteral("true"))) return true;
    if (egal(v, QStringLiteral("false"))) return false;
    return defaut;
}

void TFichierIni::WriteBool(const QString& section, const QString& cle, bool valeur) {
    WriteString(section, cle, valeur ? QStringLiteral("1") : QStringLiteral("0"));
}

double TFichierIni::ReadFloat(const QString& section, const QString& cle, double defaut) const {
    QString v;
    if (!valeurDe(section, cle, v)) return defaut;
    try {
        return LitNombre(v);
    } catch (const Erreur&) {
        return defaut;
    }
}

void TFichierIni::WriteFloat(const QString& section, const QString& cle, double valeur) {
    WriteString(section, cle, FloatToStr(valeur));
}

bool TFichierIni::SectionExists(const QString& section) const {
    return chercheEntete(section.trimmed()) >= 0;
}

bool TFichierIni::ValueExists(const QString& section, const QString& cle) const {
    return cherche(section.trimmed(), cle.trimmed()) >= 0;
}

QStringList TFichierIni::ReadSection(const QString& section) const {
    const QString sec = section.trimmed();
    QStringList cles;
    bool dedans = false;
    for (const Ligne& l : lignes_) {
        if (l.genre == Genre::Entete)
            dedans = egal(l.nom, sec);
        else if (dedans && l.genre == Genre::Entree && !cles.contains(l.nom, Qt::CaseInsensitive))
            cles.append(l.nom);
    }
    return cles;
}

QStringList TFichierIni::ReadSections() const {
    QStringList sections;
    for (const Ligne& l : lignes_)
        if (l.genre == Genre::Entete && !sections.contains(l.nom, Qt::CaseInsensitive))
            sections.append(l.nom);
    return sections;
}

void TFichierIni::EraseSection(const QString& section) {
    const QString sec = section.trimmed();
    for (int h = chercheEntete(sec); h >= 0; h = chercheEntete(sec)) {
        // The header and everything up to the section's last key go; the
        // comments and blank lines after it usually belong to what follows.
        int fin = h;
        for (int j = h + 1; j < lignes_.size() && lignes_[j].genre != Genre::Entete; ++j)
            if (lignes_[j].genre == Genre::Entree) fin = j;
        lignes_.remove(h, fin - h + 1);
        const bool blancAvant = h == 0 || lignes_[h - 1].texte.trimmed().isEmpty();
        if (blancAvant && h < lignes_.size() && lignes_[h].genre == Genre::Autre &&
            lignes_[h].texte.trimmed().isEmpty())
            lignes_.remove(h);
    }
}

void TFichierIni::DeleteKey(const QString& section, const QString& cle) {
    const QString sec = section.trimmed();
    const QString k = cle.trimmed();
    for (int i = cherche(sec, k); i >= 0; i = cherche(sec, k))
        lignes_.remove(i);
}

bool TFichierIni::UpdateFile() {
    if (illisible_) return false;
    QString texte;
    for (const Ligne& l : lignes_) {
        texte += l.texte;
        texte += QStringLiteral("\r\n");
    }
    bool utf8 = utf8_;
    QByteArray octets;
    if (!utf8) {
        octets = VersWindows1252(texte);
        if (DepuisWindows1252(octets) != texte) utf8 = true;
    }
    if (utf8) octets = texte.toUtf8();
    octets.prepend(marques_);
    try {
        EcritFichierAtomique(chemin_, octets);
    } catch (const EFileError&) {
        return false;
    }
    utf8_ = utf8;
    return true;
}
