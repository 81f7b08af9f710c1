import boot.Natives;
import flash.display.MovieClip;

/** The multiplayer movie's named clips, each of which reports every function it is given as "clip.function(arguments);";
	the root reports the text of a wall post in the same way. **/
class HubProbe extends TestMenu {
	static final kClips = [
		"menu_mp_leaderboard", "menu_mp_team_view", "menu_mp_team_invites", "menu_mp_team", "menu_player_profile"
	];
	static final kFunctions = [
		"FCB_onInvite", "FCB_onTeamJoin", "FCB_onTeamLeave", "FCB_onKickedMember", "FCB_onTeamDeleted",
		"FCB_onTeamInvitationsRefreshed", "FCB_onTeamInfoUpdated", "FCB_onPostOnWall", "FCB_onWallRefreshed",
		"FCB_onLBRatingInfoUpdated", "FCB_onLBMonthlyInfoUpdated", "FCB_onLBTeamsInfoUpdated",
		"FCB_onLBFastestLapInfoUpdated", "FCB_onLBFriendsInfoUpdated", "initTeamInfo", "onFocusIn"
	];

	public function new() {
		super();
		for (name in kClips) {
			final clip = new MovieClip();
			clip.name = name;
			for (fn in kFunctions)
				Reflect.setField(clip, fn, (?first:Dynamic, ?second:Dynamic, ?third:Dynamic) -> {
					calls += name + "." + fn + "(" + Listed(first, second, third) + ");";
				});
			addChild(clip);
		}
	}

	/** The arguments given, up to the first that was not. **/
	static function Listed(first:Dynamic, second:Dynamic, third:Dynamic):String {
		if (first == null)
			return "";
		if (second == null)
			return "" + first;
		return third == null ? first + "," + second : first + "," + second + "," + third;
	}

	@:keep public function updateTeamPostMsg(text:String, editing:Bool):Void calls += "post(" + text + "," + editing + ");";

	/** Calls a callback with as many arguments as are given. **/
	@:keep public function call(name:String, ?first:Dynamic, ?second:Dynamic):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		if (second != null)
			return f(first, second);
		return first != null ? f(first) : f();
	}
}
