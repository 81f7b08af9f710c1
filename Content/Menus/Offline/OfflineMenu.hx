import kit.MenuRoot;

/** The root of a menu whose screens live on the game's online service. Without it, each screen of the menu shows one
	notice that says so and leads back. **/
class OfflineMenu extends MenuRoot {
	final clipName:String;
	final title:String;
	final text:String;
	var notice:OfflineNotice = null;

	public function new(clipName:String, title:String, text:String) {
		super();
		this.clipName = clipName;
		this.title = title;
		this.text = text;
		visible = false;
	}

	override function showScreen(menuId:Int):Void {
		hideScreen(menuId);
		notice = new OfflineNotice(clipName, title, text);
		addChild(notice);
	}

	override function hideScreen(menuId:Int):Void {
		if (notice != null)
			removeChild(notice);
		notice = null;
	}
}
