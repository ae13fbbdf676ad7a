#pragma once
// What the document offers an item while it binds the references of the
// items it read (TKVNBaseItem::BindReferences): whether the read was a
// paste, the pasted copies of the copied items, the ids a load gave to
// later holders of a shared id, and the items to drop once every item is
// bound.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TKVNBaseItem;
class TKVNBaseLabel;

class TKVNRefBinding {
public:
  // aPastedIDs: the copied id and the id of the pasted copy of every item a
  // paste read; empty for a load. aRenumbered: the new ids of the items a
  // load renumbered; empty for a paste.
  TKVNRefBinding(TKVNBaseLabel& aDoc, const std::vector<std::pair<std::int32_t, std::int32_t>>& aPastedIDs,
                 const std::unordered_set<std::int32_t>& aRenumbered);

  TKVNBaseLabel& Doc() const { return fDoc; }
  // Only a paste reads items as pasted copies.
  bool Pasting() const { return !fPastedCopies.empty(); }
  // A later holder of a shared id took this id at the end of the load: it is
  // held by no item of the file, so a reference the file makes by it names a
  // missing item.
  bool Renumbered(std::int32_t aInID) const;
  // The item of this internal id is a pasted copy.
  bool WasPasted(std::int32_t aInID) const;
  // The pasted copy of a copied id (of the first item the clipboard gave
  // that id); 0 when that item was not pasted.
  std::int32_t PastedCopy(std::int32_t aCopied) const;
  // The item goes after the binding; a non-empty warning is reported.
  void Drop(TKVNBaseItem& aItem, const QString& aWarning = QString());

  const std::vector<TKVNBaseItem*>& Dropped() const { return fDropped; }
  const QStringList& Warnings() const { return fWarnings; }

private:
  TKVNBaseLabel& fDoc;
  // Both looked up for every connector end of a paste of thousands.
  std::unordered_map<std::int32_t, std::int32_t> fPastedCopies;  // copied id -> id of its copy
  std::unordered_set<std::int32_t> fPastedIDs;
  const std::unordered_set<std::int32_t>& fRenumberedIDs;
  std::vector<TKVNBaseItem*> fDropped;
  QStringList fWarnings;
};
