import boot.Natives;
import flash.display.MovieClip;

/** Calls the main menu's callbacks by name for a test, as the main menu's own scripts would. **/
class MainMenuProbe extends MovieClip {
	public function new() {
		super();
	}

	@:keep public function call(name:String, ?first:Dynamic, ?second:Dynamic):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		return f(first, second);
	}

	@:keep public function buyCrew(id:Int):Dynamic return Natives.call.CBRetrieveCrewItem({objectId: id}, true);
}
