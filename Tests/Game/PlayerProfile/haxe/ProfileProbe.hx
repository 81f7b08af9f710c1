import boot.Natives;
import flash.display.MovieClip;

/** The player-profile movie's clip, which reports every function it is given as "function(argument);", and a root
	that calls the game's callbacks by name for a test. **/
class ProfileProbe extends TestMenu {
	static final kFunctions = ["FCB_onInvite", "FCB_onKick", "FCB_onTeamInfoUpdated", "OnDataReady"];

	public function new() {
		super();
		final clip = new MovieClip();
		clip.name = "menu_player_profile";
		for (fn in kFunctions)
			Reflect.setField(clip, fn, (success:Dynamic) -> calls += fn + "(" + success + ");");
		addChild(clip);
	}

	@:keep public function call(name:String, ?first:Dynamic):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		return f(first);
	}
}
