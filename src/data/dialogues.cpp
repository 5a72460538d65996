#include "data/dialogues.h"

#include "data/erreurs.h"
#include "data/tr.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

QString TitreApplication() {
    return Ondaxis::tr("Acquisition avec Ondaxis");
}

std::unique_ptr<QMessageBox> BoiteErreur(const QString& message) {
    auto boite = std::make_unique<QMessageBox>(QMessageBox::Critical, TitreApplication(), message);
    boite->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    return boite;
}

std::unique_ptr<QMessageBox> BoiteQuestion(const QString& message, bool annulable) {
    // Button texts are set here so the boxes read in French whatever Qt
    // translations are installed.
    auto boite =
        std::make_unique<QMessageBox>(QMessageBox::Question, Ondaxis::tr("Confirmation"), message);
    QPushButton* oui = boite->addButton(Ondaxis::tr("&Oui"), QMessageBox::YesRole);
    oui->setObjectName(QStringLiteral("OuiBtn"));
    QPushButton* non = boite->addButton(Ondaxis::tr("&Non"), QMessageBox::NoRole);
    non->setObjectName(QStringLiteral("NonBtn"));
    boite->setDefaultButton(oui);
    if (annulable) {
        QPushButton* annuler =
            boite->addButton(Ondaxis::tr("&Annuler"), QMessageBox::RejectRole);
        annuler->setObjectName(QStringLiteral("AnnulerBtn"));
        // Escape and the close button of the box go back, losing nothing.
        boite->setEscapeButton(annuler);
    } else {
        boite->setEscapeButton(non);
    }
    return boite;
}

TChoix ChoixBoite(const QMessageBox& boite) {
    const QAbstractButton* b = boite.clickedButton();
    const QString nom = b ? b->objectName() : QString();
    if (nom == QLatin1String("OuiBtn")) return TChoix::Oui;
    if (nom == QLatin1String("NonBtn")) return TChoix::Non;
    if (nom == QLatin1String("AnnulerBtn")) return TChoix::Annuler;
    // Closed without a choice (the program ending under it...).
    return boite.findChild<QAbstractButton*>(QStringLiteral("AnnulerBtn")) ? TChoix::Annuler
                                                                           : TChoix::Non;
}

std::unique_ptr<QFileDialog> BoiteFichier(QWidget* parent, const TQuestionFichier& question) {
    // Qt's own dialog: it adds the default extension before asking whether
    // to replace an existing file, which native dialogs do not all do.
    auto dialogue = std::make_unique<QFileDialog>(parent, question.titre, question.repertoire);
    dialogue->setOption(QFileDialog::DontUseNativeDialog);
    dialogue->setAcceptMode(QFileDialog::AcceptSave);
    dialogue->setFileMode(QFileDialog::AnyFile);
    if (!question.filtres.isEmpty()) {
        dialogue->setNameFilters(question.filtres);
        if (question.indexFiltre >= 0 && question.indexFiltre < question.filtres.size())
            dialogue->selectNameFilter(question.filtres.at(question.indexFiltre));
    }
    dialogue->setDefaultSuffix(question.extensionDefaut);
    if (!question.nomFichier.isEmpty()) dialogue->selectFile(question.nomFichier);
    return dialogue;
}

TReponseFichier ReponseBoiteFichier(const QFileDialog& boite, const TQuestionFichier& question) {
    TReponseFichier reponse;
    reponse.indexFiltre = question.indexFiltre;
    if (boite.result() != QDialog::Accepted) return reponse;
    const QStringList choisis = boite.selectedFiles();
    if (choisis.isEmpty()) return reponse;
    reponse.accepte = true;
    reponse.chemin = choisis.first();
    const qsizetype index = question.filtres.indexOf(boite.selectedNameFilter());
    if (index >= 0) reponse.indexFiltre = static_cast<int>(index);
    return reponse;
}

namespace {

// The real boxes. A box without a parent is centred on the screen by Qt.
class TDialoguesQt : public TDialogues {
public:
    bool Confirme(const QString& message) override {
        const auto boite = BoiteQuestion(message, false);
        boite->exec();
        return ChoixBoite(*boite) == TChoix::Oui;
    }

    TChoix Demande(const QString& message) override {
        const auto boite = BoiteQuestion(message, true);
        boite->exec();
        return ChoixBoite(*boite);
    }

    void Informe(const QString& message) override {
        QMessageBox boite(QMessageBox::Information, Ondaxis::tr("Information"), message);
        boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        boite.exec();
    }

    void Erreur(const QString& message) override { BoiteErreur(message)->exec(); }

    TReponseFichier DemandeFichier(QWidget* parent, const TQuestionFichier& question) override {
        const auto dialogue = BoiteFichier(parent, question);
        dialogue->exec();
        return ReponseBoiteFichier(*dialogue, question);
    }

    void Quitte(int code) override { QCoreApplication::exit(code); }
};

TDialoguesQt& dialoguesQt() {
    static TDialoguesQt d;
    return d;
}

TDialogues*& dialoguesInstalles() {
    static TDialogues* d = nullptr;
    return d;
}

// True while the error box is open: an error raised meanwhile (a timer
// that keeps failing, say) goes to the standard error instead of stacking
// a new box on top of the first one.
bool erreurAffichee = false;

void ecritErreur(const QString& texte) {
    std::fprintf(stderr, "%s\n", texte.toLocal8Bit().constData());
    std::fflush(stderr);
}

void afficheErreur(const QString& texte) {
    if (erreurAffichee) {
        ecritErreur(texte);
        return;
    }
    erreurAffichee = true;
    try {
        Dialogues().Erreur(texte);
    } catch (...) {
        // The error box itself failed: the text must not be lost.
        ecritErreur(texte);
    }
    erreurAffichee = false;
}

} // namespace

TDialogues& Dialogues() {
    TDialogues* d = dialoguesInstalles();
    return d ? *d : dialoguesQt();
}

void FixeDialogues(TDialogues* dialogues) {
    dialoguesInstalles() = dialogues;
}

bool Confirme(const QString& message) {
    return Dialogues().Confirme(message);
}

TChoix Demande(const QString& message) {
    return Dialogues().Demande(message);
}

void Informe(const QString& message) {
    Dialogues().Informe(message);
}

void GestionnaireErreur(const std::exception& e) {
    if (const auto* erreur = dynamic_cast<const Erreur*>(&e))
        afficheErreur(erreur->texte());
    else
        afficheErreur(QString::fromLocal8Bit(e.what()));
}

void GestionnaireErreurInconnue() {
    afficheErreur(Ondaxis::tr("Erreur inconnue"));
}

// ---------------------------------------------------------------------------

bool TDialoguesScript::Confirme(const QString& message) {
    confirmations.append(message);
    if (imprime) ecritErreur(message);
    return reponsesConfirme.isEmpty() ? confirmeDefaut : reponsesConfirme.takeFirst();
}

TChoix TDialoguesScript::Demande(const QString& message) {
    confirmations.append(message);
    demandes.append(message);
    if (imprime) ecritErreur(message);
    if (!reponsesChoix.isEmpty()) return reponsesChoix.takeFirst();
    const bool oui = reponsesConfirme.isEmpty() ? confirmeDefaut : reponsesConfirme.takeFirst();
    return oui ? TChoix::Oui : TChoix::Non;
}

void TDialoguesScript::Informe(const QString& message) {
    informations.append(message);
    if (imprime) ecritErreur(message);
}

void TDialoguesScript::Erreur(const QString& message) {
    erreurs.append(message);
    if (imprime) ecritErreur(message);
}

TReponseFichier TDialoguesScript::DemandeFichier(QWidget*, const TQuestionFichier& question) {
    questionsFichier.append(question);
    if (reponsesFichier.isEmpty()) {
        TReponseFichier annule;
        annule.indexFiltre = question.indexFiltre;
        return annule;
    }
    return reponsesFichier.takeFirst();
}

void TDialoguesScript::Quitte(int code) {
    sorties.append(code);
}

TMessagesRetenus::TMessagesRetenus(std::function<void(const QString&)> retenu)
    : precedent_(Dialogues()), retenu_(std::move(retenu)) {
    FixeDialogues(this);
}

TMessagesRetenus::~TMessagesRetenus() {
    FixeDialogues(&precedent_);
}
