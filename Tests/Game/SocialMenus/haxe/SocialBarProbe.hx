import boot.Natives;
import flash.display.MovieClip;

/** The currency bar with its friends list and its shop banner: what the game tells its pop-ups and the list, reported as text; its
	callbacks are called by name. **/
class SocialBarProbe extends BarTestMenu {
	static final kListFunctions = ["showList", "hideList", "onInviteFriendsDataLoad", "onInviteFriendsDataFailed"];

	public function new() {
		super();
		final list = new MovieClip();
		list.name = "pop_up_Friends";
		for (fn in kListFunctions)
			Reflect.setField(list, fn, (?kind:Dynamic) -> calls += "pop_up_Friends." + fn + "(" + (kind == null ? "" : "" + kind) + ");");
		addChild(list);
		final bar = new MovieClip();
		bar.name = "mc_freemium_bar";
		Reflect.setField(bar, "setShopPromotionBanner", () -> calls += "mc_freemium_bar.setShopPromotionBanner();");
		addChild(bar);
	}

	@:keep public function CreateNewPopUp(name:String, type:Int):Void calls += "create " + name + " " + type + ";";

	@:keep public function UpdatePopupState(name:String, s:Dynamic):Void {
		var text = "update " + name;
		if (s.m_desiredState != null)
			text += " state " + s.m_desiredState;
		for (part in ["NormalStateText_state", "LoadingStateText_state"]) {
			final t:Dynamic = Reflect.field(s, part);
			if (t != null)
				text += " " + part.split("StateText")[0].toLowerCase() + " '" + t.m_text + "'";
		}
		for (part in ["LeftButton_state", "RightButton_state", "OkButton_state"]) {
			final b:Dynamic = Reflect.field(s, part);
			if (b != null && b.m_onClickFunction != null)
				text += " " + part.split("Button")[0].toLowerCase() + " " + b.m_onClickFunction;
		}
		if (s.NegativeActionFunction != null)
			text += " back " + s.NegativeActionFunction;
		calls += text + ";";
	}

	@:keep public function PopupManager_PopUpExist(name:String):Bool return false;

	/** Calls a callback with as many arguments as are given. **/
	@:keep public function call(name:String, ?first:Dynamic, ?second:Dynamic):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		if (second != null)
			return f(first, second);
		return first != null ? f(first) : f();
	}
}
