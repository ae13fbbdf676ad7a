#pragma once
// The map dialog: a provider among those the document allows, a zoom level,
// a centre typed as latitude and longitude or found by a place search
// (Nominatim or the Google geocoding service, hosts from the user's map
// settings), and whether the centre is marked. "Request Map" asks the
// component to compose the picture; OK is enabled only once a composition
// has finished. The callers read the document's mapping after OK.
//
// While it is open the dialog is the component's composition handler; the
// handlers it replaced are put back when it closes, so a later composition
// (a geodata import) never calls into a dialog that is gone.

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QNetworkAccessManager;
class QPushButton;
class QRadioButton;
class TKorvaneFMX;

class TfSelMap : public QDialog {
public:
  explicit TfSelMap(QWidget* aParent = nullptr);
  ~TfSelMap() override;

  // aImgWidth, aImgHeight: the picture size in pixels; 0 takes the first
  // selected item's size at 96 dpi. adjustScale shows "Assign Drawing Scale".
  void Ini(TKorvaneFMX& aLabel, bool adjustScale, std::int32_t aImgWidth, std::int32_t aImgHeight);
  bool AssignScale() const;
  std::int32_t ImgWidth() const { return fImgWidth; }
  std::int32_t ImgHeight() const { return fImgHeight; }
  // True while a place search waits for its answer.
  bool Searching() const { return fSearching; }

  void done(int aResult) override;

protected:
  virtual void ShowMessage(const QString& aText);

private:
  void RequestMap();
  void Search();
  void SearchAnswered(const QByteArray& aBody, int aStatus, const QString& aNetError, bool aGoogle);
  void ReleaseHandlers();

  TKorvaneFMX* fLabel = nullptr;
  bool fHandlersSet = false;
  bool fSearching = false;
  bool fAdjustScale = false;
  std::int32_t fImgWidth = 0, fImgHeight = 0;
  QComboBox *cbMapProvider, *cbZoom;
  QLineEdit *edLatitude, *edLongitude, *edLocation;
  QPushButton *butGetMap, *butSearch, *butOK, *butCancel;
  QCheckBox *ckShowCenter, *ckAsignScale;
  QRadioButton *rb1, *rb2;
  QNetworkAccessManager* fNet = nullptr;
};

namespace kvnmap {

// The map dialog for the first selected item of aLabel (the picture takes
// the item's size): the composed picture's file after OK, empty when the
// user cancelled. What the inspector's map field opens.
QString SelectMapForItem(TKorvaneFMX& aLabel);

}  // namespace kvnmap
