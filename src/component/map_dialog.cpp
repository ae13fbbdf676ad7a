/*
 * Builds the map dialog, fills it from a document's mapping, and turns two user actions into work:
 * composing a picture and looking up a place. The constructor only creates the widgets; Ini must
 * follow, since it ties the dialog to a label, installs the composition handlers and fills the
 * lists. RequestMap writes the choices into the shared mapping and starts ComposeImage, whose
 * later outcome reaches the dialog through those handlers and switches OK. Search sends a
 * geocoding request and SearchAnswered puts the position found into the coordinate fields, which
 * RequestMap then reads. ReleaseHandlers detaches the dialog from the label when it closes.
 */
#include "component/map_dialog.h"

#include "component/dialog_helpers.h"
#include "component/korvane.h"
#include "component/map_composer.h"
#include "document/base_item.h"
#include "document/map_services.h"
#include "document/mapping.h"
#include "foundation/errors.h"
#include "foundation/msg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

using dlg::Dia;
using dlg::Pro;

namespace {

// One row of the provider list. Text is shown through QLatin1String, so it must stay within
// Latin-1.
struct TSelMapProvider {
  TZORMapProvider Provider;
  const char* Text;
};

// The order here is the order in the combo box. The combo keeps the enum value as item data, so
// rows can be moved freely, but a provider without a row can never be offered, even if the
// document allows it.
constexpr TSelMapProvider kSelMapProviders[] = {
    {TZORMapProvider::mpOpenStreetMap, "OpenStreetMap"},
    {TZORMapProvider::mpCartoDB, "CartoDB"},
    {TZORMapProvider::mpESRI, "ESRI"},
    {TZORMapProvider::mpOpenTopo, "OpenTopo"},
    {TZORMapProvider::mpSIGPAC, "SIGPAC"},
    {TZORMapProvider::mpIGNBase, "IGN - Mapa Base"},
    {TZORMapProvider::mpIGNPNOA, "IGN - Ortofoto PNOA"},
    {TZORMapProvider::mpGoogleRoad, "Google Maps - Road"},
    {TZORMapProvider::mpGoogleSatellite, "Google Maps - Satellite"},
    {TZORMapProvider::mpGoogleTerrain, "Google Maps - Terrain"},
    {TZORMapProvider::mpGoogleHybrid, "Google Maps - Hybrid"},
    {TZORMapProvider::mpHereMapsSatellite, "Here Maps - Normal"},
    {TZORMapProvider::mpCartoDark, "Carto - Dark Matter"},
    {TZORMapProvider::mpCartoVoyager, "Carto - Voyager"},
};

// Tells Ini which providers to leave out when the user has no API key.
bool SelMapIsGoogle(TZORMapProvider aProvider)
{
  using enum TZORMapProvider;
  return aProvider == mpGoogleRoad || aProvider == mpGoogleSatellite || aProvider == mpGoogleTerrain ||
         aProvider == mpGoogleHybrid;
}

// What a document that names no providers offers: every provider whose
// tiles this program can fetch.
TZORMapProviders SelMapDefaultProviders()
{
  using enum TZORMapProvider;
  // Two rows of the table above are absent, mpIGNPNOA and mpHereMapsSatellite: they are offered
  // only when the document's own list names them.
  return {mpOpenStreetMap, mpCartoDB,      mpESRI,          mpOpenTopo,     mpSIGPAC,     mpIGNBase,
          mpGoogleRoad,    mpGoogleSatellite, mpGoogleTerrain, mpGoogleHybrid, mpCartoDark, mpCartoVoyager};
}

// "41,38510000": fixed decimals with a decimal comma.
QString SelMapCoordinate(double aValue, int aDecimals)
{
  // QString::number writes a point whatever the locale, so replacing that one character is enough.
  // With 6 decimals 40.4167754 becomes "40,416775".
  return QString::number(aValue, 'f', aDecimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Looks up a member that must be present and names it in the error. Qt's toObject gives an empty
// object for a value of another type, so a chain of these calls on a malformed answer ends here
// with the first name that cannot be found. A member that is present but null passes.
QJsonValue SelMapMember(const QJsonObject& aObject, const char* aName)
{
  const QJsonValue v = aObject.value(QLatin1String(aName));
  if (v.isUndefined()) throw EZORError(QStringLiteral("Value '%1' not found").arg(QLatin1String(aName)));
  return v;
}

// Accepts a JSON number as well as a number written as a string, such as "40.4168", which is how
// Nominatim sends its coordinates. Null, an object or other text fails the conversion and throws.
double SelMapNumber(const QJsonValue& aValue, const char* aName)
{
  if (aValue.isDouble()) return aValue.toDouble();
  bool ok = false;
  const double d = aValue.toString().toDouble(&ok);
  if (!ok) throw EZORError(QStringLiteral("Value '%1' is no number").arg(QLatin1String(aName)));
  return d;
}

}  // namespace

TfSelMap::TfSelMap(QWidget* aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("fSelMap"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
  // Sets the object name and hands back the pointer with its own type, so that creating, naming
  // and storing a widget fit in one line.
  const auto named = [](auto* aWidget, const char* aName) {
    aWidget->setObjectName(QLatin1String(aName));
    return aWidget;
  };
  cbMapProvider = named(new QComboBox, "cbMapProvider");
  cbZoom = named(new QComboBox, "cbZoom");
  edLatitude = named(new QLineEdit, "edLatitude");
  edLongitude = named(new QLineEdit, "edLongitude");
  edLocation = named(new QLineEdit, "edLocation");
  butGetMap = named(new QPushButton, "butGetMap");
  butSearch = named(new QPushButton, "butSearch");
  ckShowCenter = named(new QCheckBox, "ckShowCenter");
  ckAsignScale = named(new QCheckBox, "ckAsignScale");
  rb1 = named(new QRadioButton(QStringLiteral("Nominatim")), "rb1");
  rb2 = named(new QRadioButton(QStringLiteral("Google")), "rb2");
  auto* labProvider = named(new QLabel, "labProvider");
  auto* labZoom = named(new QLabel, "labZoom");
  auto* labLatitude = new QLabel(Pro("Latitude"));
  auto* labLongitude = new QLabel(Pro("Longitude"));
  labProvider->setText(Dia("MapProv"));
  labZoom->setText(TKVNMsg::GetEditorValue(QStringLiteral("Zoom")));

  // The widgets are created without a parent; they become children of the dialog, and are deleted
  // with it, once their layout is attached to this one.
  auto* root = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(labProvider, 0, 0);
  grid->addWidget(cbMapProvider, 0, 1, 1, 2);
  grid->addWidget(labZoom, 1, 0);
  grid->addWidget(cbZoom, 1, 1);
  grid->addWidget(ckShowCenter, 1, 2);
  grid->addWidget(labLatitude, 2, 0);
  grid->addWidget(edLatitude, 2, 1);
  grid->addWidget(butGetMap, 2, 2, 2, 1);
  grid->addWidget(labLongitude, 3, 0);
  grid->addWidget(edLongitude, 3, 1);
  root->addLayout(grid);
  auto* RGLoc = named(new QGroupBox(Dia("LocService")), "RGLoc");
  auto* loc = new QGridLayout(RGLoc);
  loc->addWidget(edLocation, 0, 0, 1, 2);
  loc->addWidget(butSearch, 0, 2);
  // Both radio buttons end up with the group box as parent, which makes them exclude each other
  // without a QButtonGroup.
  loc->addWidget(rb1, 1, 0);
  loc->addWidget(rb2, 1, 1);
  root->addWidget(RGLoc);
  root->addWidget(ckAsignScale);
  QHBoxLayout* okCancel = dlg::OkCancel(this);
  root->addLayout(okCancel);
  // The two buttons are made by dlg::OkCancel and found again by object name. The names must
  // match, because Ini uses butOK without testing for null.
  butOK = findChild<QPushButton*>(QStringLiteral("butOK"));
  butCancel = findChild<QPushButton*>(QStringLiteral("butCancel"));
  resize(370, 248);

  connect(butGetMap, &QPushButton::clicked, this, [this] { RequestMap(); });
  connect(butSearch, &QPushButton::clicked, this, [this] { Search(); });
}

// Covers a dialog destroyed without having gone through done.
TfSelMap::~TfSelMap() { ReleaseHandlers(); }

// Accepting and rejecting both pass through here, so the label stops calling the dialog as soon as
// it closes, even if the object lives on. Showing it again needs a new Ini.
void TfSelMap::done(int aResult)
{
  ReleaseHandlers();
  QDialog::done(aResult);
}

// The handlers capture this, so they must not stay in the label after the dialog. The flag makes
// the second call, from the destructor after done, do nothing.
void TfSelMap::ReleaseHandlers()
{
  if (!fHandlersSet || fLabel == nullptr) return;
  fHandlersSet = false;
  fLabel->SetOnComposeImage(nullptr);
  fLabel->SetOnComposeFailed(nullptr);
}

void TfSelMap::ShowMessage(const QString& aText) { QMessageBox::information(this, windowTitle(), aText); }

// Ini hides the check box without clearing it, so a tick alone does not count: the option must
// also have been offered.
bool TfSelMap::AssignScale() const { return fAdjustScale && ckAsignScale->isChecked(); }

// The label is kept as a pointer and must outlive the dialog's use of it.
void TfSelMap::Ini(TKorvaneFMX& aLabel, bool adjustScale, std::int32_t aImgWidth, std::int32_t aImgHeight)
{
  fLabel = &aLabel;
  fHandlersSet = true;
  aLabel.SetOnComposeImage([this](void*) { butOK->setEnabled(true); });
  // The component has shown the message already.
  aLabel.SetOnComposeFailed([this](const QString&) { butOK->setEnabled(false); });
  TKVNMapping& map = *aLabel.Mapping();
  ckShowCenter->setChecked(map.ShowCenter());
  fAdjustScale = adjustScale;
  ckAsignScale->setVisible(adjustScale);
  // Null when nothing is selected or the first selected object is not a TKVN2DItem; a side passed
  // as 0 then stays 0.
  auto* item = aLabel.SelectionCount() > 0 ? dynamic_cast<TKVN2DItem*>(aLabel.GetSelection(0)) : nullptr;
  fImgWidth = aImgWidth != 0 ? aImgWidth : item != nullptr ? item->WidthPx(96) : 0;
  fImgHeight = aImgHeight != 0 ? aImgHeight : item != nullptr ? item->HeightPx(96) : 0;
  butOK->setEnabled(false);

  setWindowTitle(Dia("SelMap"));
  butGetMap->setText(Dia("GepMap"));
  ckShowCenter->setText(Dia("ShowCenter"));
  butSearch->setText(Dia("Search"));
  butSearch->setToolTip(Dia("SearchLoc"));
  ckAsignScale->setText(Dia("AssignScale"));
  cbZoom->clear();
  // Levels are added from 0 without gaps, so the index of an entry is its zoom level; RequestMap
  // relies on this.
  for (int n = 0; n <= 20; ++n) cbZoom->addItem(Dia("Level") + QStringLiteral(" %1").arg(n));
  // A stored zoom outside 0 to 20 has no entry and is shown as 15.
  cbZoom->setCurrentIndex(map.Zoom() >= 0 && map.Zoom() <= 20 ? map.Zoom() : 15);
  rb1->setChecked(true);
  edLatitude->setText(SelMapCoordinate(map.Latitude(), 8));
  edLongitude->setText(SelMapCoordinate(map.Longitude(), 8));

  // Google's services need the user's own key; without one they are not
  // offered. A document that names no providers offers all that work.
  const bool haveKey = !TKVNMapServices::Current().ApiKey.isEmpty();
  // With rb1 checked above and rb2 disabled, a search without a key can only go to Nominatim.
  rb2->setEnabled(haveKey);
  const TZORMapProviders allowed = map.MapProviders().Empty() ? SelMapDefaultProviders() : map.MapProviders();
  cbMapProvider->clear();
  for (const TSelMapProvider& p : kSelMapProviders) {
    if (!allowed.Contains(p.Provider) || (SelMapIsGoogle(p.Provider) && !haveKey)) continue;
    cbMapProvider->addItem(QLatin1String(p.Text), static_cast<int>(p.Provider));
  }
  // When the mapping's provider is not among those offered, findData gives -1 and the combo shows
  // no choice, instead of the first entry that Qt selected while filling. RequestMap then asks the
  // user to choose.
  cbMapProvider->setCurrentIndex(cbMapProvider->findData(static_cast<int>(map.Provider())));
}

void TfSelMap::RequestMap()
{
  if (fLabel == nullptr) return;
  // An earlier picture no longer matches the new request, so OK stays off until the compose
  // handler reports success.
  butOK->setEnabled(false);
  TKVNMapping& map = *fLabel->Mapping();
  if (cbMapProvider->currentIndex() < 0) {
    ShowMessage(QStringLiteral("Choose a map provider first."));
    return;
  }
  // The mapping must hold the key, the centre mark and the provider before ComposeImage is called,
  // which is given only the position, zoom and size.
  map.SetMapApi(TKVNMapServices::Current().ApiKey);
  map.SetShowCenter(ckShowCenter->isChecked());
  map.SetProvider(static_cast<TZORMapProvider>(cbMapProvider->currentData().toInt()));
  try {
    // An EZORError thrown here is shown by the dialog itself, and OK remains disabled.
    fLabel->ComposeImage(edLatitude->text(), edLongitude->text(), cbZoom->currentIndex(), fImgWidth, fImgHeight);
  } catch (const EZORError& e) {
    ShowMessage(e.Message());
  }
}

void TfSelMap::Search()
{
  const QString text = edLocation->text();
  // One search at a time: fSearching stays set until the reply finishes.
  if (text.isEmpty() || fSearching || fLabel == nullptr) return;
  const TKVNMapServices services = TKVNMapServices::Current();
  const bool google = rb2->isChecked();
  // Encoding keeps characters such as & and # from ending the query value: "A & B" becomes
  // "A%20%26%20B".
  const QString query = QString::fromLatin1(QUrl::toPercentEncoding(text));
  const QString address =
      google ? TKVNMapServices::BaseAddress(services.GoogleGeocode) + QStringLiteral("/maps/api/geocode/json?address=") +
                   query + QStringLiteral("&key=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(fLabel->Mapping()->MapApi()))
             : TKVNMapServices::BaseAddress(services.Nominatim) + QStringLiteral("/search?q=") + query +
                   QStringLiteral("&format=json&limit=1");
  // Created at the first search and reused; as a child of the dialog it goes with it.
  if (fNet == nullptr) fNet = new QNetworkAccessManager(this);
  QNetworkReply* reply = fNet->get(kvnmap::MakeRequest(QUrl(address, QUrl::StrictMode)));
  fSearching = true;
  butSearch->setEnabled(false);
  // With this as context the connection ends with the dialog, so a late answer never reaches a
  // destroyed object.
  connect(reply, &QNetworkReply::finished, this, [this, reply, google] {
    // The reply is emitting this signal, so it cannot be deleted directly; deleteLater also leaves
    // it readable for the lines below.
    reply->deleteLater();
    fSearching = false;
    butSearch->setEnabled(true);
    // The attribute is missing when no HTTP answer came, which reads as 0. Only then is the
    // network error text passed on; an answer such as 404 is judged by its status.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    SearchAnswered(reply->readAll(), status, status == 0 ? reply->errorString() : QString(), google);
  });
}

void TfSelMap::SearchAnswered(const QByteArray& aBody, int aStatus, const QString& aNetError, bool aGoogle)
{
  bool found = false;
  double lat = 0, lon = 0;
  try {
    // The error text may quote the request address, which for Google carries the key, so it goes
    // through Redacted before it is shown.
    if (!aNetError.isEmpty()) throw EZORError(TKVNMapServices::Redacted(aNetError, fLabel->Mapping()->MapApi()));
    // Any other status skips the parsing and ends as a place not found.
    if (aStatus == 200) {
      QJsonParseError error;
      const QJsonDocument doc = QJsonDocument::fromJson(aBody, &error);
      if (error.error != QJsonParseError::NoError) throw EZORError(error.errorString());
      if (aGoogle) {
        // Google answers with an object, the position being in results[0].geometry.location. An
        // empty results array is a valid answer without a match, not an error.
        const QJsonArray results = SelMapMember(doc.object(), "results").toArray();
        if (!results.isEmpty()) {
          const QJsonObject location =
              SelMapMember(SelMapMember(results.first().toObject(), "geometry").toObject(), "location").toObject();
          lat = SelMapNumber(SelMapMember(location, "lat"), "lat");
          lon = SelMapNumber(SelMapMember(location, "lng"), "lng");
          found = true;
        }
      } else if (doc.isArray() && !doc.array().isEmpty()) {
        // Nominatim answers with a bare array, and limit=1 in the request asks for the best match
        // only.
        const QJsonObject first = doc.array().first().toObject();
        lat = SelMapNumber(SelMapMember(first, "lat"), "lat");
        lon = SelMapNumber(SelMapMember(first, "lon"), "lon");
        found = true;
      }
    }
  } catch (const EZORError& e) {
    found = false;
    ShowMessage(TKVNMsg::GetErrorValue(QStringLiteral("Geocoding")) + QStringLiteral(": ") + e.Message());
  }
  if (!found) {
    ShowMessage(TKVNMsg::GetErrorValue(QStringLiteral("LocNotFound")));
    return;
  }
  // Reached only when both numbers were read, so a failed search leaves the typed coordinates as
  // they were. Six decimals of a degree are about 0.1 m of latitude.
  edLatitude->setText(SelMapCoordinate(lat, 6));
  edLongitude->setText(SelMapCoordinate(lon, 6));
}

QString kvnmap::SelectMapForItem(TKorvaneFMX& aLabel) { return aLabel.AskMapFile(0, 0); }
