import boot.Natives;
import flash.display.MovieClip;

/** The currency bar with its two team pop-ups, which report what the game tells them; its callbacks are called by
	name. **/
class TeamBarProbe extends BarTestMenu {
	static final kPopUps = ["menu_mp_team_create", "menu_mp_team_invites"];
	static final kFunctions = [
		"_open", "FCB_onTeamCreate", "FCB_onTeamLeave", "FCB_onTeamDeleted", "FCB_onTeamInvitationAccept",
		"FCB_onTeamInvitationIgnore"
	];

	public function new() {
		super();
		for (name in kPopUps) {
			final clip = new MovieClip();
			clip.name = name;
			for (fn in kFunctions)
				Reflect.setField(clip, fn, (?first:Dynamic, ?second:Dynamic) -> {
					calls += name + "." + fn + "(" + (first == null ? "" : "" + first) + (second == null ? "" : "," + second) + ");";
				});
			addChild(clip);
		}
	}

	/** Calls a callback with as many arguments as are given. **/
	@:keep public function call(name:String, ?first:Dynamic, ?second:Dynamic):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		if (second != null)
			return f(first, second);
		return first != null ? f(first) : f();
	}
}
