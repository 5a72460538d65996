// The function generators' reply readers. The 1st byte chooses what is
// read, the rest is Latin-1 text cut into lines at LF:
//   even: each line alone, through every reader: an error queue entry
//         (CodeErreurGenerateur), the identity rule of every built-in family
//         (IdentiteDeFamille), a frequency read back (FrequenceRelue, for
//         each family that reads one back), an oscilloscope's identity
//         (IdentiteOscilloscope) and the family chosen for a *IDN? reply
//         (ChoisitFamilleGenerateur);
//   odd:  the lines are the replies of a generator, in order, to whatever
//         the link reads (a serial resource when bit 1 of the 1st byte is
//         set, a socket otherwise); the link identifies it, sets it up and
//         sends two frequencies. The replies run out as a time-out.
//
// Rules checked besides crashes and undefined behaviour:
// - every failure is an Erreur with a message;
// - an error code is read only from a head (before the first comma, one
//   leading '+' dropped) of an optional '-' and digits;
// - a frequency read back is finite, not negative, and agrees with itself;
//   it is read only from digits with at most one point (after the query's
//   echo);
// - the JDS6600 family takes only a model number of its protocol
//   (:r00=15. to :r00=60.), never the echo of its query;
// - a family chosen for a *IDN? reply is one identified by *IDN?, without a
//   serial line of its own, whose words the reply holds, and the reply is
//   not an oscilloscope's;
// - a link that went through has a non-empty identity that its family's
//   rule takes, and wrote a bounded number of commands.

#include "commun.h"

#include "data/erreurs.h"
#include "generator/generateur.h"
#include "transport/tvc.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

const std::vector<TFamilleGenerateur>& Familles() {
    static const std::vector<TFamilleGenerateur> familles = FamillesGenerateurIntegrees();
    return familles;
}

void verifieErreur(const Erreur& e) {
    FUZZ_VERIFIE(!e.texte().isEmpty());
}

bool ModeleJds(const QString& reponse) {
    static const QRegularExpression modele(QStringLiteral("^:r00=(15|30|40|50|60)\\.$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return modele.match(reponse.trimmed()).hasMatch();
}

void ligne(const QString& texte) {
    // An error queue entry.
    if (CodeErreurGenerateur(texte)) {
        QString tete = texte.trimmed();
        const qsizetype virgule = tete.indexOf(QLatin1Char(','));
        if (virgule >= 0) tete = tete.left(virgule).trimmed();
        if (tete.startsWith(QLatin1Char('+'))) tete.remove(0, 1);
        static const QRegularExpression entier(QStringLiteral("^-?[0-9]+$"));
        FUZZ_VERIFIE(entier.match(tete).hasMatch());
    }
    // The families' identities and read-backs.
    for (const TFamilleGenerateur& f : Familles()) {
        if (IdentiteDeFamille(f, texte) && f.nom == QLatin1String("JDS6600"))
            FUZZ_VERIFIE(ModeleJds(texte));
        if (f.relecture.isEmpty()) continue;
        if (const std::optional<double> hz = FrequenceRelue(f, texte)) {
            FUZZ_VERIFIE(std::isfinite(*hz) && *hz >= 0);
            FUZZ_VERIFIE(FrequenceConforme(*hz, *hz));
            QString reste = texte.trimmed();
            if (reste.startsWith(f.relecture, Qt::CaseInsensitive))
                reste = reste.mid(f.relecture.size()).trimmed();
            static const QRegularExpression nombre(QStringLiteral("^[0-9]+(\\.[0-9]*)?$"));
            FUZZ_VERIFIE(nombre.match(reste).hasMatch());
        }
    }
    // The family of a *IDN? reply.
    const bool oscilloscope = IdentiteOscilloscope(texte);
    try {
        const TFamilleGenerateur f = ChoisitFamilleGenerateur(TReglagesGenerateur(), texte);
        FUZZ_VERIFIE(!oscilloscope);
        FUZZ_VERIFIE(!f.serie());
        FUZZ_VERIFIE(f.identification == QLatin1String("*IDN?"));
        FUZZ_VERIFIE(IdentiteDeFamille(f, texte));
    } catch (const Erreur& e) {
        verifieErreur(e);
    }
}

// A generator whose replies are the input's lines, whatever was asked.
class TTvcRejouee : public TTvc {
public:
    explicit TTvcRejouee(QStringList reponses) : reponses_(std::move(reponses)) {}
    int ecrits = 0;
    void Descriptor(const QString& d) override { descripteur_ = d; }
    QString Descriptor() const override { return descripteur_; }
    void WriteString(const QString&) override { ++ecrits; }
    QString ReadString() override {
        if (suivante_ >= reponses_.size()) throw Erreur(QStringLiteral("délai de réponse dépassé"));
        return reponses_[suivante_++];
    }
    void Set_Attribute(quint32, const QVariant&) override {}

private:
    QStringList reponses_;
    qsizetype suivante_ = 0;
    QString descripteur_;
};

void liaison(bool serie, const QStringList& reponses) {
    auto* tvc = new TTvcRejouee(reponses);
    TLiaisonGenerateur generateur{std::unique_ptr<TTvc>(tvc)};
    try {
        generateur.Ouvre(serie ? QStringLiteral("ASRL/dev/ttyUSB0::INSTR")
                               : QStringLiteral("TCPIP0::192.168.1.30::5025::SOCKET"));
        generateur.PrepareSortie(1.0);
        generateur.FixeFrequence(1234.5);
        generateur.FixeFrequence(2000);
    } catch (const Erreur& e) {
        verifieErreur(e);
        FUZZ_VERIFIE(tvc->ecrits <= 200);
        return;
    }
    FUZZ_VERIFIE(!generateur.Identite().isEmpty());
    FUZZ_VERIFIE(IdentiteDeFamille(generateur.Famille(), generateur.Identite()));
    if (generateur.Famille().nom == QLatin1String("JDS6600"))
        FUZZ_VERIFIE(ModeleJds(generateur.Identite()));
    FUZZ_VERIFIE(tvc->ecrits <= 200);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocaleDuProgramme();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t taille) {
    if (taille < 1) return 0;
    const QStringList lignes = TexteLatin1(data + 1, taille - 1).split(QLatin1Char('\n'));
    if (data[0] % 2 == 0) {
        for (const QString& l : lignes)
            ligne(l);
    } else {
        // The transport drops the CR before a line's LF.
        QStringList reponses;
        for (QString l : lignes) {
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
            reponses << l;
        }
        liaison((data[0] & 2) != 0, reponses);
    }
    return 0;
}
