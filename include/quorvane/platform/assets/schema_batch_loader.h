#pragma once

#include "quorvane/platform/assets/asset_schema.h"
#include "quorvane/platform/core/data_stream.h"
#include "quorvane/platform/core/export.h"

namespace quorvane::platform::assets {

/// Reads a set of schema documents from streams, in any order, and then hands them to the manager in one
/// step.
class CALYXON_API ISchemaBatchLoader {
 public:
  /// A new, empty loader; the manager is made if need be. The caller releases the loader before the manager's
  /// last `Shutdown`.
  static ISchemaBatchLoader* Create();

  /// Reads one document from the start of the stream, and closes the stream. The schema belongs to the
  /// loader, and the pointer is not to be used after a successful `Commit`, or `Release`; an instance made of
  /// the schema works on as before. For an identifier that the loader has already, it warns and answers the
  /// earlier schema. Null if the stream fails, the document is malformed, or a schema other than
  /// "CommonSchema" names no base; null with a report, and nothing kept, if the document gives no "UID".
  virtual IAssetSchema* LoadSchema(core::io::IDataReader* reader) = 0;

  /// Registers the loaded schemas with the manager and empties the loader, which can be used again. False,
  /// with nothing changed, while a schema's base is not loaded. False too if a schema cannot be merged with
  /// the manager's schema of that identifier; those registered before it stay registered.
  virtual bool Commit() = 0;

  /// Destroys the loader and the schemas it still holds; those that an instance was made of last as long as
  /// that instance, for it alone.
  virtual void Release() = 0;

 protected:
  virtual ~ISchemaBatchLoader() = default;
};

}  // namespace quorvane::platform::assets
