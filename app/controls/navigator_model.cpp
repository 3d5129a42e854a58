#include "app/controls/navigator_model.h"

#include "common/texts.h"
#include "common/utf.h"

namespace ludaro::controls {

std::vector<NavigatorButton> StandardNavigatorButtons() {
  return {NavigatorButton::First, NavigatorButton::Prior,  NavigatorButton::Next, NavigatorButton::Last,
          NavigatorButton::Insert, NavigatorButton::Delete, NavigatorButton::Edit, NavigatorButton::Post,
          NavigatorButton::Cancel, NavigatorButton::Refresh};
}

std::u16string HintOf(NavigatorButton button) {
  switch (button) {
    case NavigatorButton::First:
      return Utf8ToU16(texts::kNavFirst);
    case NavigatorButton::PriorPage:
      return Utf8ToU16(texts::kNavPriorPage);
    case NavigatorButton::Prior:
      return Utf8ToU16(texts::kNavPrior);
    case NavigatorButton::Next:
      return Utf8ToU16(texts::kNavNext);
    case NavigatorButton::NextPage:
      return Utf8ToU16(texts::kNavNextPage);
    case NavigatorButton::Last:
      return Utf8ToU16(texts::kNavLast);
    case NavigatorButton::Insert:
      return Utf8ToU16(texts::kNavInsert);
    case NavigatorButton::Delete:
      return Utf8ToU16(texts::kNavDelete);
    case NavigatorButton::Edit:
      return Utf8ToU16(texts::kNavEdit);
    case NavigatorButton::Post:
      return Utf8ToU16(texts::kNavPost);
    case NavigatorButton::Cancel:
      return Utf8ToU16(texts::kNavCancel);
    case NavigatorButton::Refresh:
      return Utf8ToU16(texts::kNavRefresh);
  }
  return {};
}

std::optional<std::size_t> TargetRow(NavigatorButton button, const NavigatorState& state) {
  if (!state.active || state.rowCount == 0) return std::nullopt;
  const std::size_t last = state.rowCount - 1;
  const std::size_t at = state.current.value_or(0);
  switch (button) {
    case NavigatorButton::First: return 0;
    case NavigatorButton::PriorPage: return at > kNavigatorPageRows ? at - kNavigatorPageRows : 0;
    case NavigatorButton::Prior: return at > 0 ? at - 1 : 0;
    case NavigatorButton::Next: return at < last ? at + 1 : last;
    case NavigatorButton::NextPage: return last - at > kNavigatorPageRows ? at + kNavigatorPageRows : last;
    case NavigatorButton::Last: return last;
    default: return std::nullopt;
  }
}

bool IsEnabled(NavigatorButton button, const NavigatorState& state) {
  if (!state.active) return false;
  switch (button) {
    case NavigatorButton::First:
    case NavigatorButton::PriorPage:
    case NavigatorButton::Prior:
    case NavigatorButton::Next:
    case NavigatorButton::NextPage:
    case NavigatorButton::Last: {
      const auto target = TargetRow(button, state);
      return target && (!state.current || *target != *state.current);
    }
    case NavigatorButton::Delete: return state.rowCount > 0;
    case NavigatorButton::Edit: return !state.editing;
    case NavigatorButton::Post:
    case NavigatorButton::Cancel: return state.editing;
    case NavigatorButton::Insert:
    case NavigatorButton::Refresh: return true;
  }
  return false;
}

}  // namespace ludaro::controls
