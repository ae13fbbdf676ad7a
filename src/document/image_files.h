#pragma once
// Picture files the user chooses for image items and layer backgrounds.

#include "foundation/enums.h"

#include <QString>

class TKVNBaseLabel;

// Brings the picture file a user chose into the document's image folder and
// answers the name it has there, with its kind from the extension as written
// (".png" PNG, ".gif" GIF, anything else JPEG). A file of the same name and
// content is used as it is; one of the same name and other content keeps its
// place and the copy takes a free name ("logo_1.png"). A missing image folder
// is made first. A folder that cannot be made or a failing copy raises
// EInOutError and changes nothing.
QString ImportImageFile(const TKVNBaseLabel& aDoc, const QString& aSource, TZORImgType& aType);
