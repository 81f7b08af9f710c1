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
		"FCB_onLBFastestLapInfoUpdated", "FCB_onLBFriendsInfoUpdated"
	];

	public function new() {
		super();
		for (name in kClips) {
			final clip = new MovieClip();
			clip.name = name;
			for (fn in kFunctions)
				Reflect.setField(clip, fn, (?first:Dynamic, ?second:Dynamic) -> {
					calls += name + "." + fn + "(" + first + (second == null ? "" : "," + second) + ");";
				});
			addChild(clip);
		}
	}

	@:keep public function updateTeamPostMsg(text:String, editing:Bool):Void calls += "post(" + text + "," + editing + ");";

	@:keep public function call(name:String):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		return f();
	}
}
