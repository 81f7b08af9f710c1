import flash.display.Sprite;
import kit.Backdrop;
import kit.Panel;

/** One screen of the multiplayer movie: a clip of the root under the name by which the game calls it, kept for the
	movie's whole life and hidden while another screen shows. It is built afresh from the game's data each time it
	opens or something on it changes. **/
class Screen extends Sprite {
	/** The script id that opened the screen; several ids may share one screen. **/
	var menuId = -1;

	public function new(name:String) {
		super();
		this.name = name;
		visible = false;
	}

	/** Shows the screen with the game's data of now. **/
	public function open(menuId:Int):Void {
		this.menuId = menuId;
		visible = true;
		refresh();
	}

	public function close():Void {
		visible = false;
		clear();
		menuId = -1;
	}

	public function isOpen():Bool return visible;

	/** Builds the screen again, in place. **/
	public function refresh():Void {
		clear();
		build();
	}

	/** Called every frame while the screen shows: the screens that wait for the online service look here. **/
	public function tick():Void {}

	function build():Void {}

	function clear():Void {
		while (numChildren > 0)
			removeChildAt(0);
	}

	/** The plate behind a screen that the game shows without the showroom. **/
	function backdrop():Void addChildAt(new Backdrop(), 0);

	function panel(x:Float, y:Float, width:Float, height:Float, ?name:String):Sprite {
		final holder = new Sprite();
		holder.addChild(new Panel(width, height));
		return Ui.put(this, holder, x, y, name);
	}
}
