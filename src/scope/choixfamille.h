#pragma once
// The families served and the choice of one for a scope: by its identity
// (*IDN?) or by the name the settings impose.

#include "scope/famillescope.h"

#include <QString>

#include <vector>

// The families served, TDS first.
const std::vector<const TFamilleScope*>& FamillesScope();
// The family of an identity (with or without its header); null when none
// recognises it.
const TFamilleScope* FamillePourIdentite(const QString& identite);
// The family of a settings name (any case); null when none has it.
const TFamilleScope* FamilleNommee(const QString& code);
// The message for a settings' family name that no family has.
QString MessageFamilleImposeeInconnue(const QString& code);
// The message for a scope that no family recognises.
QString MessageFamilleInconnue(const QString& identite);

// The family for an identity: the one `imposee` names when given (the
// settings' key), else the one that recognises the identity. Null with the
// reason in `*raison` (the settings' name unknown, or
// MessageFamilleInconnue).
const TFamilleScope* ChoixFamille(const QString& identite, const QString& imposee,
                                  QString* raison = nullptr);
