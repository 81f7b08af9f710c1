import boot.Natives;
import flash.display.Sprite;

/** The crew screen as the currency bar's friends list sees it, "menu_crew": the crew member that a friend is hired
	as, and the screen's redraw once the friend is hired. **/
class CrewFriends extends Sprite {
	/** The friends list's kind of crew hiring. **/
	static inline var CREW_LIST = 0;

	final item:Dynamic;
	final redraw:Void->Void;

	public function new(item:Dynamic, redraw:Void->Void) {
		super();
		name = "menu_crew";
		this.item = item;
		this.redraw = redraw;
	}

	@:keep public function getClickedCrewItem():Dynamic return item;

	@:keep public function updateView():Void redraw();

	/** Again after a social log-in, which the list may have started. **/
	@:keep public function openFriendsList():Void Natives.call.CBShowFriendsList(CREW_LIST);
}
