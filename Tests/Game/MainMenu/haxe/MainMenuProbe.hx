import boot.Natives;
import flash.display.MovieClip;

/** Calls the main menu's callbacks by name for a test, as the main menu's own scripts would. **/
class MainMenuProbe extends MovieClip {
	/** The probe plays in the player-profile slot. **/
	static inline var kMovie = 11;

	public function new() {
		super();
	}

	@:keep public function call(name:String, ?first:Dynamic, ?second:Dynamic, ?third:Dynamic, ?fourth:Dynamic):Dynamic {
		final f:Dynamic = Reflect.field(Natives.call, name);
		return f(first, second, third, fourth);
	}

	@:keep public function openPopUp(name:String):Void Natives.call.CBCreateNewPopUp(kMovie, name, 1);

	@:keep public function closePopUp(name:String):Void Natives.call.CBPopUpApplyState(name, {m_desiredState: 3});

	@:keep public function keep(name:String, value:Int):Void Natives.call.CBSetPopUpUserData(name, {kept: value});

	/** -1 when the pop-up keeps nothing. **/
	@:keep public function keptBy(name:String):Int {
		final data:Dynamic = Natives.call.CBGetPopUpUserData(name);
		return data == null ? -1 : data.kept;
	}

	@:keep public function buyCrew(id:Int):Dynamic return Natives.call.CBRetrieveCrewItem({objectId: id}, true);
}
