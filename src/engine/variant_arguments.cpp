#include "engine/variant_arguments.h"

#include "engine/engine_text.h"

ScriptValue ScriptValueOf(const VARIANT& variant) {
  switch (variant.vt) {
    case VT_I1:
      return static_cast<double>(variant.cVal);
    case VT_UI1:
      return static_cast<double>(variant.bVal);
    case VT_I2:
      return static_cast<double>(variant.iVal);
    case VT_UI2:
      return static_cast<double>(variant.uiVal);
    case VT_I4:
      return static_cast<double>(variant.lVal);
    case VT_UI4:
      return static_cast<double>(variant.ulVal);
    case VT_INT:
      return static_cast<double>(variant.intVal);
    case VT_UINT:
      return static_cast<double>(variant.uintVal);
    case VT_I8:
      return static_cast<double>(variant.llVal);
    case VT_UI8:
      return static_cast<double>(variant.ullVal);
    case VT_R4:
      return static_cast<double>(variant.fltVal);
    case VT_R8:
      return variant.dblVal;
    case VT_BOOL:
      return variant.boolVal != VARIANT_FALSE;
    case VT_BSTR: {
      if (!variant.bstrVal) return std::string();
      // A BSTR carries its length before its text.
      UINT length = SysStringLen(variant.bstrVal);
      return AnsiFromWide(std::wstring_view(variant.bstrVal, length));
    }
    default:
      return std::monostate{};
  }
}
