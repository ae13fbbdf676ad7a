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
// is made first. A file the document cannot read as a picture (a picture
// broken off, a file of another kind named as one) raises EZORReadError
// naming it; a folder that cannot be made or a failing copy raises
// EInOutError. Either way nothing is copied and nothing changes.
QString ImportImageFile(const TKVNBaseLabel& aDoc, const QString& aSource, TZORImgType& aType);
