#pragma once

#include <cstdint>

#include "quorvane/platform/assets/property_values.h"
#include "quorvane/platform/core/data_stream.h"
#include "quorvane/platform/core/export.h"
#include "quorvane/platform/core/string.h"

namespace quorvane::platform::assets {

/// Describes one kind of asset: the properties that every asset of the kind carries, with their flags,
/// defaults, bounds and choices. A schema holds the properties of its base too, and every chain of bases ends
/// at "CommonSchema". Schemas are not counted: they belong to the manager or the batch loader that answered
/// them, though an instance keeps the schema that it was made of. `FindProperty` also finds a property by its
/// alias.
///
/// The `Add...Property` operations take the new property's name and its PropertyFlags, and answer its value,
/// which belongs to the schema. A public property with an empty label is labelled with its name. Where a type
/// has a list form, AllowMultipleValues selects it, and the list starts with the one value given. They answer
/// null, with the schema unchanged, for a name that is empty or is taken by a property or an alias, and with
/// a warning for flags that contradict each other or the type. A property added to one of the manager's
/// schemas also reaches the schemas derived from it and their loaded assets.
class CALYXON_API IAssetSchema : public IPropertyTable {
 public:
  /// The schema that this one extends. Null for "CommonSchema", and while the base is not loaded.
  virtual IAssetSchema* GetBaseSchema() const = 0;

  /// The identifier, such as "GenericSchema".
  virtual void GetId(core::string::IString& id) const = 0;

  /// Writes the schema as an XML document from the start of the stream, and closes the stream; it does not
  /// truncate it. What the base already says is left out, and so is a property with conflicting flags, after
  /// a warning. False if the stream fails, or, with nothing written, if a text holds what XML cannot.
  virtual bool WriteXml(core::io::IDataWriter* writer) = 0;

  /// Adds a text, or a list of texts.
  virtual const IProperty::IValue* AddStringProperty(const core::string::IString& name, PropertyFlags flags,
                                                     const core::string::IString& label,
                                                     const core::string::IString& value) = 0;

  /// Adds a date and time, given as text.
  virtual const IProperty::IValue* AddDateTimeProperty(const core::string::IString& name, PropertyFlags flags,
                                                       const core::string::IString& label,
                                                       const core::string::IString& value) = 0;

  /// Adds a block of bytes, at first empty.
  virtual const IProperty::IValue* AddBinaryProperty(const core::string::IString& name,
                                                     PropertyFlags flags) = 0;

  /// Adds a UUID, given as text.
  virtual const IProperty::IValue* AddUuidProperty(const core::string::IString& name, PropertyFlags flags,
                                                   const core::string::IString& label,
                                                   const core::string::IString& value) = 0;

  /// Adds a URI or a list of URIs. A list of texture URIs needs both TextureURI and AllowMultipleValues.
  virtual const IProperty::IValue* AddUriProperty(const core::string::IString& name, PropertyFlags flags,
                                                  const core::string::IString& label,
                                                  const core::string::IString& value) = 0;

  /// Adds a Boolean.
  virtual const IProperty::IValue* AddBooleanProperty(const core::string::IString& name, PropertyFlags flags,
                                                      const core::string::IString& label, bool value) = 0;

  /// Adds an integer or a list of integers. `bounds` may be null. Null if `value` is outside them or one of
  /// their limits is not a whole number.
  virtual const IProperty::IValue* AddIntegerProperty(const core::string::IString& name, PropertyFlags flags,
                                                      const core::string::IString& label, std::int32_t value,
                                                      IProperty::IBounds* bounds) = 0;

  /// Adds a scalar or a list of scalars. `unit` is a unit name such as "mm", or empty; a list has no unit.
  /// `bounds` may be null. Null if `value` is outside them.
  virtual const IProperty::IValue* AddFloatProperty(const core::string::IString& name, PropertyFlags flags,
                                                    const core::string::IString& label, double value,
                                                    const core::string::IString& unit,
                                                    IProperty::IBounds* bounds) = 0;

  /// Adds a choice or a list of choices. Null if `choices` is null or has no choice named `default_choice`.
  virtual const IProperty::IValue* AddChoiceProperty(const core::string::IString& name, PropertyFlags flags,
                                                     const core::string::IString& label,
                                                     const core::string::IString& default_choice,
                                                     IProperty::IChoiceList* choices) = 0;

  /// Adds a colour or a list of colours. Null if a component is negative, alpha is above 1, or another
  /// component is above 255.
  virtual const IProperty::IValue* AddColorProperty(const core::string::IString& name, PropertyFlags flags,
                                                    const core::string::IString& label, double red,
                                                    double green, double blue, double alpha) = 0;

  /// Adds a vector of three scalars.
  virtual const IProperty::IValue* AddVector3Property(const core::string::IString& name, PropertyFlags flags,
                                                      const core::string::IString& label, double x, double y,
                                                      double z) = 0;

  /// Adds a property that holds nothing but connected assets, which are textures if `texture` is set. `flags`
  /// needs SingleConnection or MultipleConnections.
  virtual const IProperty::IValue* AddReferenceProperty(const core::string::IString& name,
                                                        PropertyFlags flags,
                                                        const core::string::IString& label, bool texture) = 0;

  /// The number of aliases, those of the bases included.
  virtual std::uint64_t GetPropertyAliasCount() const = 0;

  /// An alias and the property it stands for: the schema's own in the order they were added, then those of
  /// its bases. False if `index` is not below the count.
  virtual bool GetPropertyAlias(std::uint64_t index, core::string::IString& alias,
                                core::string::IString& property) const = 0;

  /// Makes `alias` a second name of `property`. False if either is empty, this schema or a base has that
  /// alias already, or this schema has another alias for the property.
  virtual bool AddPropertyAlias(const core::string::IString& alias,
                                const core::string::IString& property) = 0;

  /// The name of the property that `alias` stands for, here or in a base. False if it is no alias.
  virtual bool ResolvePropertyAlias(const core::string::IString& alias,
                                    core::string::IString& property) const = 0;

  /// The asset type, such as "materialappearance". `asset_type` is left alone if no schema of the chain
  /// declares one.
  virtual void GetAssetType(core::string::IString& asset_type) const = 0;

  /// The asset type as shown to the user. Throws if a message file is malformed.
  virtual void GetLocalType(core::string::IString& local_type, const core::string::IString& locale) const = 0;

  /// The schema's name as shown to the user; the identifier if it has none. Throws if a message file is
  /// malformed.
  virtual void GetLocalName(core::string::IString& local_name, const core::string::IString& locale) const = 0;

  /// The alias of `property`, here or in the nearest base that has one. False if it has none.
  virtual bool GetAliasOfProperty(const core::string::IString& property,
                                  core::string::IString& alias) const = 0;

 protected:
  ~IAssetSchema() override = default;
};

}  // namespace quorvane::platform::assets
