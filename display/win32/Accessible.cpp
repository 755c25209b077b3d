/*
 * Wraps the system's standard accessible object for a control's client area in a COM object that
 * answers the control's own name itself and passes the other questions on. ControlView makes one
 * on the first WM_GETOBJECT, hands it out through AccessibleResult, renames it in place and gives
 * up its reference at the end. The lifetime is by reference count alone, so the object can outlast
 * the view that made it for as long as a client holds it.
 */
#include "display/win32/Accessible.h"

#include <oleacc.h>

#include <utility>

namespace win32display {
namespace {

// IAccessible's own id, spelled out: the one the MinGW import libraries
// carry under that name is not the interface's.
constexpr IID kAccessibleId{0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

}  // namespace

// The header's extern declaration gives this const external linkage; without it a const at
// namespace scope would stay private to this source.
const IID kAccessibleInterface = kAccessibleId;

class NamedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `system` without an AddRef; the destructor gives it back.
  NamedAccessible(IAccessible* system, std::wstring name) : system_(system), name_(std::move(name)) {}
  ~NamedAccessible() { system_->Release(); }
  // A copy would release the same system_ a second time.
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // Seen by the next get_accName; telling listeners about the change is left to
  // ControlView::Apply.
  void SetName(std::wstring name) { name_ = std::move(name); }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three
    // ids. Other ids are refused rather than passed to system_: a pointer from there would lead
    // the client past this object and break COM's rule of one identity.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kAccessibleId) {
      *out = static_cast<IAccessible*>(this);
      // The pointer handed out carries a reference that the client must release.
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because no member may be touched after the delete. With the maker's
    // reference and one client's the count is 2; the view's release leaves 1, the client's leaves
    // 0 and the object goes.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return system_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* wrong) override {
    return system_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
  }

  // IAccessible: the name of the control itself is ours, everything else the system's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    // Only the control itself is answered here; a child's id, say 3 for a list's third row, goes
    // to the system below. The caller frees the string. An empty name still gives a valid empty
    // string and S_OK, so null means that memory ran out.
    if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
      *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
      return *name ? S_OK : E_OUTOFMEMORY;
    }
    return system_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return system_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return system_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return system_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return system_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return system_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return system_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return system_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return system_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return system_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return system_->get_accSelection(children); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return system_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return system_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return system_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return system_->accDoDefaultAction(child); }
  // Leaves name_ alone: only SetName changes what get_accName answers for the control.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return system_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  IAccessible* system_;  // one reference, ours
  std::wstring name_;
  // Starts at 1 for the maker, so MakeNamedAccessible returns without an AddRef.
  LONG references_ = 1;
};

NamedAccessible* MakeNamedAccessible(HWND control, std::wstring name) {
  IAccessible* system = nullptr;
  // On failure the caller gets nullptr and ControlView::Take lets the control answer by itself,
  // trying again at the next request.
  if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, kAccessibleId, reinterpret_cast<void**>(&system))) ||
      !system) {
    return nullptr;
  }
  return new NamedAccessible(system, std::move(name));
}

void SetAccessibleName(NamedAccessible* accessible, std::wstring name) {
  // Null is usual here: names arrive with snapshots before any client has asked for the object.
  if (accessible) accessible->SetName(std::move(name));
}

LRESULT AccessibleResult(NamedAccessible* accessible, WPARAM wparam) {
  // The system takes the references it needs for the client, so the caller's own stays with the
  // caller. `wparam` must be the one that came with the message.
  return LresultFromObject(kAccessibleId, wparam, static_cast<IAccessible*>(accessible));
}

void Release(NamedAccessible* accessible) {
  if (accessible) accessible->Release();
}

}  // namespace win32display
