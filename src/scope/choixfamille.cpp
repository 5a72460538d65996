#include "scope/choixfamille.h"
#include "data/tr.h"

const std::vector<const TFamilleScope*>& FamillesScope() {
    static const std::vector<const TFamilleScope*> familles{
        &FamilleTDS(), &FamilleTBS(), &FamilleRigol(), &FamilleSiglent(), &FamilleKeysight()};
    return familles;
}

const TFamilleScope* FamillePourIdentite(const QString& identite) {
    const QString sansEntete = IdentiteSansEntete(identite);
    for (const TFamilleScope* f : FamillesScope())
        if (f->Reconnait(sansEntete)) return f;
    return nullptr;
}

const TFamilleScope* FamilleNommee(const QString& code) {
    for (const TFamilleScope* f : FamillesScope())
        if (f->Code().compare(code.trimmed(), Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

QString MessageFamilleImposeeInconnue(const QString& code) {
    QStringList codes;
    for (const TFamilleScope* f : FamillesScope())
        codes << f->Code();
    return Ondaxis::tr("Famille d'oscilloscope inconnue dans les réglages : « %1 » (%2).")
        .arg(code.trimmed(), codes.join(QStringLiteral(", ")));
}

QString MessageFamilleInconnue(const QString& identite) {
    // A model its maker's family knows it cannot read is named as such.
    const QString sansEntete = IdentiteSansEntete(identite);
    for (const TFamilleScope* f : FamillesScope()) {
        const QString raison = f->ModeleNonServi(sansEntete);
        if (!raison.isEmpty()) return raison;
    }
    QStringList noms;
    for (const TFamilleScope* f : FamillesScope())
        noms << f->Nom();
    return Ondaxis::tr("Oscilloscope non reconnu (« %1 ») : Ondaxis sert les familles %2. "
                       "Une famille peut être imposée par la clé Famille de la section "
                       "[Oscilloscope] des réglages.")
        .arg(identite.trimmed().isEmpty() ? Ondaxis::tr("pas de réponse à *IDN?")
                                          : identite.trimmed(),
             noms.join(QStringLiteral(", ")));
}

const TFamilleScope* ChoixFamille(const QString& identite, const QString& imposee,
                                  QString* raison) {
    const TFamilleScope* f = nullptr;
    QString pourquoi;
    if (!imposee.trimmed().isEmpty()) {
        f = FamilleNommee(imposee);
        if (!f) pourquoi = MessageFamilleImposeeInconnue(imposee);
    } else {
        f = FamillePourIdentite(identite);
        if (!f) pourquoi = MessageFamilleInconnue(identite);
    }
    if (raison) *raison = pourquoi;
    return f;
}
