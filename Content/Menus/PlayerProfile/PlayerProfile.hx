import boot.Natives;
import kit.MenuRoot;

/** The player-profile screen: a player's level, career figures, online rating and medals, and team. The game
	chooses whose profile it is before the screen opens; the screen's clip stays for the movie's whole life, since the
	game tells it by name when the profile or a team's answer has arrived. **/
class PlayerProfile extends MenuRoot {
	public static inline var SCREEN = 901;

	final screen = new ProfileScreen();

	public function new() {
		super();
		screen.name = "menu_player_profile";
		screen.visible = false;
		addChild(screen);
		visible = false;
	}

	override function showScreen(menuId:Int):Void {
		screen.visible = true;
		screen.open();
	}

	override function hideScreen(menuId:Int):Void {
		screen.visible = false;
		screen.close();
	}

	/** The platform's back button and the screen's own: the profile's read is let go before the screen leaves. **/
	@:keep override public function goBack():Void {
		Natives.call.CBMenuPlayerProfileClearCallbacks();
		Natives.call.CBHideMenu();
	}
}
