#include "data/dialogues.h"

#include "data/erreurs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

QString TitreApplication() {
    return QStringLiteral("Acquisition avec Ondaxis");
}

std::unique_ptr<QMessageBox> BoiteErreur(const QString& message) {
    auto boite = std::make_unique<QMessageBox>(QMessageBox::Critical, TitreApplication(), message);
    boite->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    return boite;
}

namespace {

// The real boxes. A box without a parent is centred on the screen by Qt.
// Button texts are set here so the boxes read in French whatever Qt
// translations are installed.
class TDialoguesQt : public TDialogues {
public:
    bool Confirme(const QString& message) override {
        QMessageBox boite(QMessageBox::Question, QStringLiteral("Confirmation"), message);
        QPushButton* oui = boite.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
        QPushButton* non = boite.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
        boite.setDefaultButton(oui);
        boite.setEscapeButton(non);
        boite.exec();
        return boite.clickedButton() == oui;
    }

    void Informe(const QString& message) override {
        QMessageBox boite(QMessageBox::Information, QStringLiteral("Information"), message);
        boite.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        boite.exec();
    }

    void Erreur(const QString& message) override { BoiteErreur(message)->exec(); }

    TReponseFichier DemandeFichier(QWidget* parent, const TQuestionFichier& question) override {
        // Qt's own dialog: it adds the default extension before asking
        // whether to replace an existing file, which native dialogs do not
        // all do.
        QFileDialog dialogue(parent, question.titre, question.repertoire);
        dialogue.setOption(QFileDialog::DontUseNativeDialog);
        dialogue.setAcceptMode(QFileDialog::AcceptSave);
        dialogue.setFileMode(QFileDialog::AnyFile);
        if (!question.filtres.isEmpty()) {
            dialogue.setNameFilters(question.filtres);
            if (question.indexFiltre >= 0 && question.indexFiltre < question.filtres.size())
                dialogue.selectNameFilter(question.filtres.at(question.indexFiltre));
        }
        dialogue.setDefaultSuffix(question.extensionDefaut);
        if (!question.nomFichier.isEmpty()) dialogue.selectFile(question.nomFichier);

        TReponseFichier reponse;
        reponse.indexFiltre = question.indexFiltre;
        if (dialogue.exec() != QDialog::Accepted) return reponse;
        const QStringList choisis = dialogue.selectedFiles();
        if (choisis.isEmpty()) return reponse;
        reponse.accepte = true;
        reponse.chemin = choisis.first();
        const qsizetype index = question.filtres.indexOf(dialogue.selectedNameFilter());
        if (index >= 0) reponse.indexFiltre = static_cast<int>(index);
        return reponse;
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
    afficheErreur(QStringLiteral("Erreur inconnue"));
}

// ---------------------------------------------------------------------------

bool TDialoguesScript::Confirme(const QString& message) {
    confirmations.append(message);
    if (imprime) ecritErreur(message);
    return reponsesConfirme.isEmpty() ? confirmeDefaut : reponsesConfirme.takeFirst();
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
