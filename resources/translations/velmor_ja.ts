<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>velmor::ui::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>環境設定(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>ズームイン(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>ズームアウト(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Fit on Screen</source>
        <translation>画面サイズに合わせる(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Actual Pixels</source>
        <translation>100% 表示(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>言語(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>名称未設定</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>アップデートがあります</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>Could not open the download link</source>
        <translation>ダウンロードリンクを開けませんでした</translation>
    </message>
    <message>
        <source>Zoom percentage. Type a new value and press Enter.</source>
        <translation>ズーム率。新しい値を入力して Enter を押します。</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>イメージ(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Layer</source>
        <translation>レイヤー(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Type</source>
        <translation>文字(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>選択範囲(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>フィルター(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Plugins</source>
        <translation>プラグイン(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>ウィンドウ(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新規(&amp;N)</translation>
    </message>
    <message>
        <source>Open &amp;Recent File</source>
        <translation>最近使ったファイルを開く(&amp;R)</translation>
    </message>
    <message>
        <source>Open Recent &amp;Folder</source>
        <translation>最近使ったフォルダーを開く(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>別名で保存(&amp;A)...</translation>
    </message>
    <message>
        <source>Export &amp;Flat Image...</source>
        <translation>統合画像を書き出し(&amp;F)...</translation>
    </message>
    <message>
        <source>Page Set&amp;up...</source>
        <translation>ページ設定(&amp;U)...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>プリント(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>すべて閉じる(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>取り消し(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>カット(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copy Merged</source>
        <translation>結合部分をコピー</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>ペースト(&amp;P)</translation>
    </message>
    <message>
        <source>Free &amp;Transform...</source>
        <translation>自由変形(&amp;T)...</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべてを選択(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Clear Selection</source>
        <translation>選択を解除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Reselect</source>
        <translation>再選択(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Inverse</source>
        <translation>選択範囲を反転(&amp;I)</translation>
    </message>
    <message>
        <source>Edit in &amp;Quick Mask Mode</source>
        <translation>クイックマスクモードで編集(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Grow</source>
        <translation>選択範囲を拡張(&amp;G)</translation>
    </message>
    <message>
        <source>Simi&amp;lar</source>
        <translation>近似色を選択(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Expand...</source>
        <translation>拡張(&amp;E)...</translation>
    </message>
    <message>
        <source>Con&amp;tract...</source>
        <translation>縮小(&amp;T)...</translation>
    </message>
    <message>
        <source>&amp;Border...</source>
        <translation>境界線(&amp;B)...</translation>
    </message>
    <message>
        <source>Load Layer &amp;Transparency</source>
        <translation>レイヤーの透明部分を読み込む(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Stroke Selection</source>
        <translation>選択範囲の境界線を描く(&amp;S)</translation>
    </message>
    <message>
        <source>Define Brush Tip from Selection</source>
        <translation>選択範囲からブラシ先端を定義</translation>
    </message>
    <message>
        <source>&amp;New Layer</source>
        <translation>新規レイヤー(&amp;N)</translation>
    </message>
    <message>
        <source>New &amp;Folder</source>
        <translation>新規フォルダー(&amp;F)</translation>
    </message>
    <message>
        <source>New &amp;Adjustment Layer</source>
        <translation>新規調整レイヤー(&amp;A)</translation>
    </message>
    <message>
        <source>Layer Via &amp;Copy</source>
        <translation>コピーしたレイヤー(&amp;C)</translation>
    </message>
    <message>
        <source>Layer Via Cu&amp;t</source>
        <translation>カットしたレイヤー(&amp;T)</translation>
    </message>
    <message>
        <source>Add Layer &amp;Mask</source>
        <translation>レイヤーマスクを追加(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Edit Layer Mask</source>
        <translation>レイヤーマスクを編集(&amp;E)</translation>
    </message>
    <message>
        <source>Show Mask &amp;Overlay</source>
        <translation>マスクのオーバーレイを表示(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Delete Layer Mask</source>
        <translation>レイヤーマスクを削除(&amp;D)</translation>
    </message>
    <message>
        <source>Link Layer &amp;Mask</source>
        <translation>レイヤーマスクをリンク(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Disable Layer Mask</source>
        <translation>レイヤーマスクを使用しない(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Invert Layer Mask</source>
        <translation>レイヤーマスクを反転(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Apply Layer Mask</source>
        <translation>レイヤーマスクを適用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Edit Adjustment...</source>
        <translation>調整を編集(&amp;E)...</translation>
    </message>
    <message>
        <source>Edit Layer &amp;Styles...</source>
        <translation>レイヤースタイルを編集(&amp;S)...</translation>
    </message>
    <message>
        <source>Copy Layer Style</source>
        <translation>レイヤースタイルをコピー</translation>
    </message>
    <message>
        <source>Paste Layer Style</source>
        <translation>レイヤースタイルをペースト</translation>
    </message>
    <message>
        <source>Delete Layer Style</source>
        <translation>レイヤースタイルを削除</translation>
    </message>
    <message>
        <source>Rasterize</source>
        <translation>ラスタライズ</translation>
    </message>
    <message>
        <source>Rasterize (including layer style)</source>
        <translation>ラスタライズ（レイヤースタイルを含む）</translation>
    </message>
    <message>
        <source>&amp;Duplicate Layer</source>
        <translation>レイヤーを複製(&amp;D)</translation>
    </message>
    <message>
        <source>Merge &amp;Visible to New Layer</source>
        <translation>表示レイヤーを新規レイヤーに結合(&amp;V)</translation>
    </message>
    <message>
        <source>Merge &amp;Down</source>
        <translation>下のレイヤーと結合(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Rename Layer...</source>
        <translation>レイヤー名を変更(&amp;R)...</translation>
    </message>
    <message>
        <source>&amp;Delete Layer</source>
        <translation>レイヤーを削除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Fill Layer / Selection</source>
        <translation>レイヤー / 選択範囲を塗りつぶす(&amp;F)</translation>
    </message>
    <message>
        <source>Fill With &amp;Background Color</source>
        <translation>背景色で塗りつぶす(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Clear Layer / Selection</source>
        <translation>レイヤー / 選択範囲を消去(&amp;C)</translation>
    </message>
    <message>
        <source>Flip Layer &amp;Horizontal</source>
        <translation>レイヤーを左右反転(&amp;H)</translation>
    </message>
    <message>
        <source>Flip Layer &amp;Vertical</source>
        <translation>レイヤーを上下反転(&amp;V)</translation>
    </message>
    <message>
        <source>Move Layer &amp;Up</source>
        <translation>レイヤーを上へ(&amp;U)</translation>
    </message>
    <message>
        <source>Move Layer &amp;Down</source>
        <translation>レイヤーを下へ(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Adjustments</source>
        <translation>色調補正(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Levels...</source>
        <translation>レベル補正(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Curves...</source>
        <translation>トーンカーブ(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Hue/Saturation...</source>
        <translation>色相・彩度(&amp;H)...</translation>
    </message>
    <message>
        <source>Color &amp;Balance...</source>
        <translation>カラーバランス(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Image Size...</source>
        <translation>画像解像度(&amp;I)...</translation>
    </message>
    <message>
        <source>&amp;Canvas Size...</source>
        <translation>カンバスサイズ(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Crop to Selection</source>
        <translation>選択範囲で切り抜き(&amp;C)</translation>
    </message>
    <message>
        <source>Rotate 90 &amp;Clockwise</source>
        <translation>90° 時計回りに回転(&amp;C)</translation>
    </message>
    <message>
        <source>Rotate 90 Counterclockwise</source>
        <translation>90° 反時計回りに回転</translation>
    </message>
    <message>
        <source>&amp;Mode</source>
        <translation>モード(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Scan Legacy Photoshop Plug-ins...</source>
        <translation>旧 Photoshop プラグインをスキャン(&amp;S)...</translation>
    </message>
    <message>
        <source>Legacy Photoshop Plug-ins</source>
        <translation>旧 Photoshop プラグイン</translation>
    </message>
    <message>
        <source>Legacy 8BF plug-ins run on Windows only</source>
        <translation>旧 8BF プラグインは Windows 専用です</translation>
    </message>
    <message>
        <source>Show Selection &amp;Edges</source>
        <translation>選択範囲の境界線を表示(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Rulers</source>
        <translation>定規(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>グリッド(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Guides</source>
        <translation>ガイド(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Snap</source>
        <translation>スナップ(&amp;S)</translation>
    </message>
    <message>
        <source>Lock Guides</source>
        <translation>ガイドをロック</translation>
    </message>
    <message>
        <source>Snap &amp;To</source>
        <translation>スナップ先(&amp;T)</translation>
    </message>
    <message>
        <source>Guides</source>
        <translation>ガイド</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>グリッド</translation>
    </message>
    <message>
        <source>Document Bounds and Center</source>
        <translation>ドキュメントの境界と中心</translation>
    </message>
    <message>
        <source>Layer Bounds and Centers</source>
        <translation>レイヤーの境界と中心</translation>
    </message>
    <message>
        <source>Selection Bounds and Center</source>
        <translation>選択範囲の境界と中心</translation>
    </message>
    <message>
        <source>Guide Operations</source>
        <translation>ガイド操作</translation>
    </message>
    <message>
        <source>New Guide...</source>
        <translation>新規ガイド...</translation>
    </message>
    <message>
        <source>New Guide Layout...</source>
        <translation>新規ガイドレイアウト...</translation>
    </message>
    <message>
        <source>Clear Selected Guides</source>
        <translation>選択したガイドを消去</translation>
    </message>
    <message>
        <source>Clear Guides</source>
        <translation>ガイドを消去</translation>
    </message>
    <message>
        <source>Set Screen Size</source>
        <translation>画面サイズを設定</translation>
    </message>
    <message>
        <source>Force Refresh</source>
        <translation>強制再描画</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>英語(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;About Velmor</source>
        <translation>Velmor について(&amp;A)</translation>
    </message>
    <message>
        <source>Float in &amp;Window</source>
        <translation>ウィンドウで浮動(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Dock to Tabs</source>
        <translation>タブにドッキング(&amp;D)</translation>
    </message>
    <message>
        <source>Float A&amp;ll in Windows</source>
        <translation>すべてをウィンドウで浮動(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Consolidate All to Tabs</source>
        <translation>すべてをタブに統合(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>並べて表示(&amp;T)</translation>
    </message>
    <message>
        <source>Ca&amp;scade</source>
        <translation>重ねて表示(&amp;S)</translation>
    </message>
    <message>
        <source>Convert for Smart Filters</source>
        <translation>スマートフィルター用に変換</translation>
    </message>
    <message>
        <source>&amp;Visual Filters &amp;&amp; Looks...</source>
        <translation>ビジュアルフィルターとルック(&amp;V)...</translation>
    </message>
    <message>
        <source>Convert the active layer to a Smart Object for editable filters</source>
        <translation>編集可能なフィルターのためにアクティブレイヤーをスマートオブジェクトに変換します</translation>
    </message>
    <message>
        <source>Preview and apply visual filters and photo looks</source>
        <translation>ビジュアルフィルターとフォトルックをプレビューして適用します</translation>
    </message>
    <message>
        <source>Apply %1 to the active layer</source>
        <translation>アクティブレイヤーに %1 を適用します</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>再選択</translation>
    </message>
    <message>
        <source>Inverse Selection</source>
        <translation>選択範囲を反転</translation>
    </message>
    <message>
        <source>Grow Selection</source>
        <translation>選択範囲を拡張</translation>
    </message>
    <message>
        <source>Select Similar</source>
        <translation>近似色を選択</translation>
    </message>
    <message>
        <source>Load Layer Transparency</source>
        <translation>レイヤーの透明部分を読み込む</translation>
    </message>
    <message>
        <source>%1 is not available yet.</source>
        <translation>%1 はまだ使用できません。</translation>
    </message>
    <message>
        <source>Legacy plug-in</source>
        <translation>旧プラグイン</translation>
    </message>
    <message>
        <source>Grid Preferences</source>
        <translation>グリッドの環境設定</translation>
    </message>
    <message>
        <source>Layer pixels are locked.</source>
        <translation>レイヤーのピクセルはロックされています。</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>ペン</translation>
    </message>
    <message>
        <source>Grid and Guides</source>
        <translation>グリッドとガイド</translation>
    </message>
    <message>
        <source>Snapping</source>
        <translation>スナップ</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>言語:</translation>
    </message>
    <message>
        <source>Interface scale:</source>
        <translation>インターフェイスの拡大率:</translation>
    </message>
    <message>
        <source>Check for updates on startup</source>
        <translation>起動時にアップデートを確認</translation>
    </message>
    <message>
        <source>Restart Velmor for the new interface scale to take effect.</source>
        <translation>新しいインターフェイスの拡大率を反映するには Velmor を再起動してください。</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>インターフェイスの拡大率</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>階調の反転(&amp;I)</translation>
    </message>
    <message>
        <source>Warp Transform</source>
        <translation>ワープ変形</translation>
    </message>
    <message>
        <source>View Layer Mask</source>
        <translation>レイヤーマスクを表示</translation>
    </message>
    <message>
        <source>Close smart object contents?</source>
        <translation>スマートオブジェクトの内容を閉じますか？</translation>
    </message>
    <message>
        <source>%1 has smart object contents open for editing. Close those tabs too?</source>
        <translation>%1 には編集中のスマートオブジェクトの内容が開いています。それらのタブも閉じますか？</translation>
    </message>
    <message>
        <source>No document</source>
        <translation>ドキュメントがありません</translation>
    </message>
    <message>
        <source>Save changes?</source>
        <translation>変更を保存しますか？</translation>
    </message>
    <message>
        <source>Save changes to %1 before closing?</source>
        <translation>閉じる前に %1 への変更を保存しますか？</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close Others</source>
        <translation>他を閉じる</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>すべて閉じる</translation>
    </message>
    <message>
        <source>Float in Window</source>
        <translation>ウィンドウをフローティング</translation>
    </message>
    <message>
        <source>Created %1 x %2 document</source>
        <translation>%1 x %2 のドキュメントを作成しました</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Drop a supported image or Photoshop document</source>
        <translation>対応する画像または Photoshop ドキュメントをドロップしてください</translation>
    </message>
    <message>
        <source>Export Flat Image</source>
        <translation>統合画像を書き出し</translation>
    </message>
    <message>
        <source>Export flat image</source>
        <translation>統合画像を書き出し</translation>
    </message>
    <message>
        <source>Exported %1</source>
        <translation>%1 を書き出しました</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>書き出しに失敗しました</translation>
    </message>
    <message>
        <source>Import Notes</source>
        <translation>読み込みに関する注意</translation>
    </message>
    <message>
        <source>%1 opened with notes:

%2</source>
        <translation>%1 を開きました。注意:

%2</translation>
    </message>
    <message>
        <source>Print output created</source>
        <translation>印刷出力を作成しました</translation>
    </message>
    <message>
        <source>Copy Folder Path</source>
        <translation>フォルダーのパスをコピー</translation>
    </message>
    <message>
        <source>Copy File Path</source>
        <translation>ファイルのパスをコピー</translation>
    </message>
    <message>
        <source>Open in File Explorer</source>
        <translation>ファイルエクスプローラーで開く</translation>
    </message>
    <message>
        <source>Folder path copied</source>
        <translation>フォルダーのパスをコピーしました</translation>
    </message>
    <message>
        <source>File path copied</source>
        <translation>ファイルのパスをコピーしました</translation>
    </message>
    <message>
        <source>File is missing</source>
        <translation>ファイルが見つかりません</translation>
    </message>
    <message>
        <source>Folder is missing</source>
        <translation>フォルダーが見つかりません</translation>
    </message>
    <message>
        <source>Recent file is missing</source>
        <translation>最近使用したファイルが見つかりません</translation>
    </message>
    <message>
        <source>Untitled.psd</source>
        <translation>名称未設定.psd</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>別名で保存</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>保存に失敗しました</translation>
    </message>
    <message>
        <source>This file format cannot store layers. Continue saving and flatten the linked file?</source>
        <translation>このファイル形式はレイヤーを保存できません。リンクされたファイルを統合して保存を続けますか？</translation>
    </message>
    <message>
        <source>This file format cannot store layers, so Velmor will save a flattened copy. The open document will keep its layers and unsaved changes. To keep layers in the file, save as a Photoshop document (.psd) instead.</source>
        <translation>このファイル形式はレイヤーを保存できないため、Velmor は統合したコピーを保存します。開いているドキュメントのレイヤーと未保存の変更はそのまま残ります。ファイルにレイヤーを残すには、Photoshop ドキュメント (.psd) として保存してください。</translation>
    </message>
    <message>
        <source>Layers Will Be Flattened</source>
        <translation>レイヤーは統合されます</translation>
    </message>
    <message>
        <source>Saved Channels Will Be Discarded</source>
        <translation>保存されたチャンネルは破棄されます</translation>
    </message>
    <message>
        <source>This file format cannot store saved channels. Continue saving and discard them?</source>
        <translation>このファイル形式は保存されたチャンネルを保存できません。チャンネルを破棄して保存を続けますか？</translation>
    </message>
    <message>
        <source>Fill Opacity Will Be Discarded</source>
        <translation>塗りの不透明度は破棄されます</translation>
    </message>
    <message>
        <source>Aseprite files cannot store Photoshop Fill Opacity. Continue saving without Fill Opacity?</source>
        <translation>Aseprite ファイルは Photoshop の塗りの不透明度を保存できません。塗りの不透明度なしで保存を続けますか？</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 を保存しました</translation>
    </message>
    <message>
        <source>Saved flattened copy %1</source>
        <translation>統合したコピー %1 を保存しました</translation>
    </message>
    <message>
        <source>Import from Scanner</source>
        <translation>スキャナーから読み込み</translation>
    </message>
    <message>
        <source>No scanner was found. Connect a scanner recognized by this system and try again.</source>
        <translation>スキャナーが見つかりません。このシステムで認識されるスキャナーを接続して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Scanned Image</source>
        <translation>スキャン画像</translation>
    </message>
    <message>
        <source>Import from scanner</source>
        <translation>スキャナーから読み込み</translation>
    </message>
    <message>
        <source>Imported image from scanner</source>
        <translation>スキャナーから画像を読み込みました</translation>
    </message>
    <message>
        <source>Import failed</source>
        <translation>読み込みに失敗しました</translation>
    </message>
    <message>
        <source>Sprite Sheet to Layers</source>
        <translation>スプライトシートをレイヤーに</translation>
    </message>
    <message>
        <source>Frame %1</source>
        <translation>フレーム %1</translation>
    </message>
    <message>
        <source>No non-empty cells were found with these settings.</source>
        <translation>この設定では空でないセルが見つかりませんでした。</translation>
    </message>
    <message>
        <source>Sprite Frames</source>
        <translation>スプライトフレーム</translation>
    </message>
    <message>
        <source>Import sprite sheet</source>
        <translation>スプライトシートを読み込み</translation>
    </message>
    <message>
        <source>Imported %1 frames from %2</source>
        <translation>%2 から %1 フレームを読み込みました</translation>
    </message>
    <message>
        <source>Export Sprite Sheet</source>
        <translation>スプライトシートを書き出し</translation>
    </message>
    <message>
        <source>There are no visible layers to export.</source>
        <translation>書き出す表示レイヤーがありません。</translation>
    </message>
    <message>
        <source>Exported sprite sheet %1</source>
        <translation>スプライトシート %1 を書き出しました</translation>
    </message>
    <message>
        <source>Velmor %1 is available. You are using version %2.

Download the new package, quit Velmor, and install it.</source>
        <translation>Velmor %1 が利用可能です。現在のバージョンは %2 です。

新しいパッケージをダウンロードし、Velmor を終了してからインストールしてください。</translation>
    </message>
    <message>
        <source>Create Clipping Mask</source>
        <translation>クリッピングマスクを作成</translation>
    </message>
    <message>
        <source>Release Clipping Mask</source>
        <translation>クリッピングマスクを解除</translation>
    </message>
    <message>
        <source>Layer Style</source>
        <translation>レイヤースタイル</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>New Layer</source>
        <translation>新規レイヤー</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新規フォルダー</translation>
    </message>
    <message>
        <source>Duplicate Layer</source>
        <translation>レイヤーを複製</translation>
    </message>
    <message>
        <source>Rename Layer...</source>
        <translation>レイヤー名を変更...</translation>
    </message>
    <message>
        <source>Delete Layer</source>
        <translation>レイヤーを削除</translation>
    </message>
    <message>
        <source>Merge Down</source>
        <translation>下のレイヤーと結合</translation>
    </message>
    <message>
        <source>Merge Visible to New Layer</source>
        <translation>表示レイヤーを新規レイヤーに結合</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>Lock Transparent Pixels</source>
        <translation>透明ピクセルをロック</translation>
    </message>
    <message>
        <source>Lock Image Pixels</source>
        <translation>画像ピクセルをロック</translation>
    </message>
    <message>
        <source>Lock Position</source>
        <translation>位置をロック</translation>
    </message>
    <message>
        <source>Lock All</source>
        <translation>すべてロック</translation>
    </message>
    <message>
        <source>Layer Mask</source>
        <translation>レイヤーマスク</translation>
    </message>
    <message>
        <source>Add Layer Mask</source>
        <translation>レイヤーマスクを追加</translation>
    </message>
    <message>
        <source>Edit Layer Mask</source>
        <translation>レイヤーマスクを編集</translation>
    </message>
    <message>
        <source>Show Mask Overlay</source>
        <translation>マスクオーバーレイを表示</translation>
    </message>
    <message>
        <source>Link Layer Mask</source>
        <translation>レイヤーマスクをリンク</translation>
    </message>
    <message>
        <source>Disable Layer Mask</source>
        <translation>レイヤーマスクを使用しない</translation>
    </message>
    <message>
        <source>Invert Layer Mask</source>
        <translation>レイヤーマスクを反転</translation>
    </message>
    <message>
        <source>Apply Layer Mask</source>
        <translation>レイヤーマスクを適用</translation>
    </message>
    <message>
        <source>Delete Layer Mask</source>
        <translation>レイヤーマスクを削除</translation>
    </message>
    <message>
        <source>New layer</source>
        <translation>新規レイヤー</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>新規フォルダー</translation>
    </message>
    <message>
        <source>Created folder</source>
        <translation>フォルダーを作成しました</translation>
    </message>
    <message>
        <source>Smart Filter cache data could not be duplicated safely</source>
        <translation>スマートフィルターのキャッシュデータを安全に複製できませんでした</translation>
    </message>
    <message>
        <source>Duplicate layer</source>
        <translation>レイヤーを複製</translation>
    </message>
    <message>
        <source>Rename Layer</source>
        <translation>レイヤー名を変更</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Rename layer</source>
        <translation>レイヤー名を変更</translation>
    </message>
    <message>
        <source>Reordered layers</source>
        <translation>レイヤーの順序を変更しました</translation>
    </message>
    <message>
        <source>Reorder layers</source>
        <translation>レイヤーの順序を変更</translation>
    </message>
    <message>
        <source>Folder expanded</source>
        <translation>フォルダーを展開しました</translation>
    </message>
    <message>
        <source>Folder collapsed</source>
        <translation>フォルダーを折りたたみました</translation>
    </message>
    <message>
        <source>Layer shown</source>
        <translation>レイヤーを表示しました</translation>
    </message>
    <message>
        <source>Layer hidden</source>
        <translation>レイヤーを非表示にしました</translation>
    </message>
    <message>
        <source>Select a pixel or adjustment layer before adding a mask</source>
        <translation>マスクを追加する前に、ピクセルレイヤーまたは調整レイヤーを選択してください</translation>
    </message>
    <message>
        <source>Layer already has a mask</source>
        <translation>レイヤーには既にマスクがあります</translation>
    </message>
    <message>
        <source>Add layer mask</source>
        <translation>レイヤーマスクを追加</translation>
    </message>
    <message>
        <source>Added layer mask from selection</source>
        <translation>選択範囲からレイヤーマスクを追加しました</translation>
    </message>
    <message>
        <source>Added layer mask. Paint with black to hide and white to reveal.</source>
        <translation>レイヤーマスクを追加しました。黒で描画すると隠れ、白で描画すると表示されます。</translation>
    </message>
    <message>
        <source>This Smart Filter mask can only be preserved, not edited</source>
        <translation>このスマートフィルターマスクは保持のみ可能で、編集はできません</translation>
    </message>
    <message>
        <source>Could not prepare this Smart Filter mask</source>
        <translation>このスマートフィルターマスクを準備できませんでした</translation>
    </message>
    <message>
        <source>Could not edit this Smart Filter mask</source>
        <translation>このスマートフィルターマスクを編集できませんでした</translation>
    </message>
    <message>
        <source>Editing Smart Filter mask</source>
        <translation>スマートフィルターマスクを編集中</translation>
    </message>
    <message>
        <source>Active layer has no mask</source>
        <translation>アクティブなレイヤーにマスクがありません</translation>
    </message>
    <message>
        <source>Delete layer mask</source>
        <translation>レイヤーマスクを削除</translation>
    </message>
    <message>
        <source>Deleted layer mask</source>
        <translation>レイヤーマスクを削除しました</translation>
    </message>
    <message>
        <source>Link layer mask</source>
        <translation>レイヤーマスクをリンク</translation>
    </message>
    <message>
        <source>Unlink layer mask</source>
        <translation>レイヤーマスクのリンクを解除</translation>
    </message>
    <message>
        <source>Layer and mask linked</source>
        <translation>レイヤーとマスクをリンクしました</translation>
    </message>
    <message>
        <source>Layer and mask unlinked</source>
        <translation>レイヤーとマスクのリンクを解除しました</translation>
    </message>
    <message>
        <source>Disable Smart Filter mask</source>
        <translation>スマートフィルターマスクを使用しない</translation>
    </message>
    <message>
        <source>Enable Smart Filter mask</source>
        <translation>スマートフィルターマスクを使用</translation>
    </message>
    <message>
        <source>Disable layer mask</source>
        <translation>レイヤーマスクを使用しない</translation>
    </message>
    <message>
        <source>Enable layer mask</source>
        <translation>レイヤーマスクを使用</translation>
    </message>
    <message>
        <source>Layer mask disabled</source>
        <translation>レイヤーマスクを無効にしました</translation>
    </message>
    <message>
        <source>Layer mask enabled</source>
        <translation>レイヤーマスクを有効にしました</translation>
    </message>
    <message>
        <source>Invert Smart Filter mask</source>
        <translation>スマートフィルターマスクを反転</translation>
    </message>
    <message>
        <source>Invert layer mask</source>
        <translation>レイヤーマスクを反転</translation>
    </message>
    <message>
        <source>Inverted layer mask</source>
        <translation>レイヤーマスクを反転しました</translation>
    </message>
    <message>
        <source>Rasterize Text and Smart Object layers before editing their pixels</source>
        <translation>テキストレイヤーとスマートオブジェクトレイヤーは、ピクセルを編集する前にラスタライズしてください</translation>
    </message>
    <message>
        <source>Apply mask supports editable 8-bit pixel layers</source>
        <translation>マスクの適用は編集可能な 8 bit ピクセルレイヤーのみに対応しています</translation>
    </message>
    <message>
        <source>Apply layer mask</source>
        <translation>レイヤーマスクを適用</translation>
    </message>
    <message>
        <source>Applied layer mask</source>
        <translation>レイヤーマスクを適用しました</translation>
    </message>
    <message>
        <source>Mask overlay shown. Red marks the areas the mask hides.</source>
        <translation>マスクオーバーレイを表示しました。赤い部分がマスクで隠れる領域です。</translation>
    </message>
    <message>
        <source>Mask overlay hidden</source>
        <translation>マスクオーバーレイを非表示にしました</translation>
    </message>
    <message>
        <source>Showing the Smart Filter mask. Alt-click the mask thumbnail to return.</source>
        <translation>スマートフィルターマスクを表示中です。元に戻すには Alt キーを押しながらマスクのサムネールをクリックします。</translation>
    </message>
    <message>
        <source>Showing the layer mask. Alt-click the mask thumbnail to return.</source>
        <translation>レイヤーマスクを表示中です。元に戻すには Alt キーを押しながらマスクのサムネールをクリックします。</translation>
    </message>
    <message>
        <source>Editing layer mask</source>
        <translation>レイヤーマスクを編集中</translation>
    </message>
    <message>
        <source>Select a layer to merge down</source>
        <translation>下のレイヤーと結合するレイヤーを選択してください</translation>
    </message>
    <message>
        <source>No layer below to merge</source>
        <translation>結合する下のレイヤーがありません</translation>
    </message>
    <message>
        <source>Nothing to merge down</source>
        <translation>下のレイヤーと結合するものがありません</translation>
    </message>
    <message>
        <source>Target layer pixels are locked. Unlock image pixels to merge down.</source>
        <translation>結合先のレイヤーのピクセルがロックされています。結合するには画像ピクセルのロックを解除してください。</translation>
    </message>
    <message>
        <source>Not enough memory to merge down.</source>
        <translation>メモリが不足しているため、下のレイヤーと結合できません。</translation>
    </message>
    <message>
        <source>Merge down</source>
        <translation>下のレイヤーと結合</translation>
    </message>
    <message>
        <source>Merged layer down</source>
        <translation>下のレイヤーと結合しました</translation>
    </message>
    <message>
        <source>Merged layers down</source>
        <translation>レイヤーを下のレイヤーと結合しました</translation>
    </message>
    <message>
        <source>Not enough memory to merge the visible layers.</source>
        <translation>メモリが不足しているため、表示レイヤーを結合できません。</translation>
    </message>
    <message>
        <source>Merge Visible supports documents of 8-bit layers only.</source>
        <translation>表示レイヤーの結合は 8 bit レイヤーのドキュメントのみに対応しています。</translation>
    </message>
    <message>
        <source>Merge visible</source>
        <translation>表示レイヤーを結合</translation>
    </message>
    <message>
        <source>Merged Visible</source>
        <translation>結合 (表示レイヤー)</translation>
    </message>
    <message>
        <source>Merged visible layers to a new layer</source>
        <translation>表示レイヤーを新規レイヤーに結合しました</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>表示/非表示</translation>
    </message>
    <message>
        <source>Lock layer</source>
        <translation>レイヤーをロック</translation>
    </message>
    <message>
        <source>Layer lock enabled</source>
        <translation>レイヤーのロックを有効にしました</translation>
    </message>
    <message>
        <source>Layer lock disabled</source>
        <translation>レイヤーのロックを無効にしました</translation>
    </message>
    <message>
        <source>Layer locked</source>
        <translation>レイヤーをロックしました</translation>
    </message>
    <message>
        <source>Layer unlocked</source>
        <translation>レイヤーのロックを解除しました</translation>
    </message>
    <message>
        <source>Fill Opacity</source>
        <translation>塗りの不透明度</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Blend mode</source>
        <translation>描画モード</translation>
    </message>
    <message>
        <source>Create Clipping Mask needs a pixel layer below</source>
        <translation>クリッピングマスクを作成するには、下にピクセルレイヤーが必要です</translation>
    </message>
    <message>
        <source>Release clipping mask</source>
        <translation>クリッピングマスクを解除</translation>
    </message>
    <message>
        <source>Create clipping mask</source>
        <translation>クリッピングマスクを作成</translation>
    </message>
    <message>
        <source>Clipping mask released</source>
        <translation>クリッピングマスクを解除しました</translation>
    </message>
    <message>
        <source>Clipping mask created</source>
        <translation>クリッピングマスクを作成しました</translation>
    </message>
    <message>
        <source>No rasterizable layers selected</source>
        <translation>ラスタライズできるレイヤーが選択されていません</translation>
    </message>
    <message>
        <source>Rasterize layer</source>
        <translation>レイヤーをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterize layers</source>
        <translation>レイヤーをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterized layer</source>
        <translation>レイヤーをラスタライズしました</translation>
    </message>
    <message>
        <source>Rasterized layers</source>
        <translation>レイヤーをラスタライズしました</translation>
    </message>
    <message>
        <source>No layer styles to rasterize</source>
        <translation>ラスタライズするレイヤースタイルがありません</translation>
    </message>
    <message>
        <source>Rasterize layer style</source>
        <translation>レイヤースタイルをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterize layer styles</source>
        <translation>レイヤースタイルをラスタライズ</translation>
    </message>
    <message>
        <source>Rasterized layer style</source>
        <translation>レイヤースタイルをラスタライズしました</translation>
    </message>
    <message>
        <source>Rasterized layer styles</source>
        <translation>レイヤースタイルをラスタライズしました</translation>
    </message>
    <message>
        <source>Delete layer</source>
        <translation>レイヤーを削除</translation>
    </message>
    <message>
        <source>Move layer</source>
        <translation>レイヤーを移動</translation>
    </message>
    <message>
        <source>Layer Style is not available yet.</source>
        <translation>レイヤースタイルはまだ利用できません。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; will open as a new image when the Layer Style dialog closes</source>
        <translation>レイヤースタイルダイアログを閉じると、「%1」が新しい画像として開きます</translation>
    </message>
    <message>
        <source>Layer style</source>
        <translation>レイヤースタイル</translation>
    </message>
    <message>
        <source>Updated layer style</source>
        <translation>レイヤースタイルを更新しました</translation>
    </message>
    <message>
        <source>Copy layer style</source>
        <translation>レイヤースタイルをコピー</translation>
    </message>
    <message>
        <source>Copied layer style</source>
        <translation>レイヤースタイルをコピーしました</translation>
    </message>
    <message>
        <source>Paste layer style</source>
        <translation>レイヤースタイルをペースト</translation>
    </message>
    <message>
        <source>Pasted layer style to %1 layer(s)</source>
        <translation>%1 個のレイヤーにレイヤースタイルをペーストしました</translation>
    </message>
    <message>
        <source>Delete layer style</source>
        <translation>レイヤースタイルを削除</translation>
    </message>
    <message>
        <source>Deleted layer style from %1 layer(s)</source>
        <translation>%1 個のレイヤーからレイヤースタイルを削除しました</translation>
    </message>
    <message>
        <source>Nothing visible to cut to a new layer</source>
        <translation>新規レイヤーにカットできる表示部分がありません</translation>
    </message>
    <message>
        <source>Nothing visible to copy to a new layer</source>
        <translation>新規レイヤーにコピーできる表示部分がありません</translation>
    </message>
    <message>
        <source>Layer via cut</source>
        <translation>カットしたレイヤー</translation>
    </message>
    <message>
        <source>Layer via copy</source>
        <translation>コピーしたレイヤー</translation>
    </message>
    <message>
        <source>Layer Via Cut</source>
        <translation>カットしたレイヤー</translation>
    </message>
    <message>
        <source>Layer Via Copy</source>
        <translation>コピーしたレイヤー</translation>
    </message>
    <message>
        <source>Cut selection to a new layer</source>
        <translation>選択範囲を新規レイヤーにカットしました</translation>
    </message>
    <message>
        <source>Copied selection to a new layer</source>
        <translation>選択範囲を新規レイヤーにコピーしました</translation>
    </message>
    <message>
        <source>This document has reached the Photoshop channel limit</source>
        <translation>このドキュメントは Photoshop のチャンネル数の上限に達しています</translation>
    </message>
    <message>
        <source>Save selection as channel</source>
        <translation>選択範囲をチャンネルとして保存</translation>
    </message>
    <message>
        <source>New channel</source>
        <translation>新規チャンネル</translation>
    </message>
    <message>
        <source>Saved selection as %1</source>
        <translation>選択範囲を %1 として保存しました</translation>
    </message>
    <message>
        <source>Created channel %1</source>
        <translation>チャンネル %1 を作成しました</translation>
    </message>
    <message>
        <source>Save Selection as Channel</source>
        <translation>選択範囲をチャンネルとして保存</translation>
    </message>
    <message>
        <source>New Channel</source>
        <translation>新規チャンネル</translation>
    </message>
    <message>
        <source>Load channel as selection</source>
        <translation>チャンネルを選択範囲として読み込む</translation>
    </message>
    <message>
        <source>Loaded %1 as selection</source>
        <translation>%1 を選択範囲として読み込みました</translation>
    </message>
    <message>
        <source>Rename Channel</source>
        <translation>チャンネル名を変更</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>Rename channel</source>
        <translation>チャンネル名を変更</translation>
    </message>
    <message>
        <source>Renamed channel to %1</source>
        <translation>チャンネル名を %1 に変更しました</translation>
    </message>
    <message>
        <source>Invert channel</source>
        <translation>チャンネルを反転</translation>
    </message>
    <message>
        <source>Inverted channel</source>
        <translation>チャンネルを反転しました</translation>
    </message>
    <message>
        <source>Delete channel</source>
        <translation>チャンネルを削除</translation>
    </message>
    <message>
        <source>Deleted channel %1</source>
        <translation>チャンネル %1 を削除しました</translation>
    </message>
    <message>
        <source>Reorder channels</source>
        <translation>チャンネルの順序を変更</translation>
    </message>
    <message>
        <source>Reordered channels</source>
        <translation>チャンネルの順序を変更しました</translation>
    </message>
    <message>
        <source>Editing layer pixels</source>
        <translation>レイヤーのピクセルを編集中</translation>
    </message>
    <message>
        <source>Exited Quick Mask mode</source>
        <translation>クイックマスクモードを終了しました</translation>
    </message>
    <message>
        <source>Entered Quick Mask mode</source>
        <translation>クイックマスクモードに切り替えました</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 を開いています...</translation>
    </message>
    <message>
        <source>Opening %1</source>
        <translation>%1 を開いています</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>開けませんでした</translation>
    </message>
    <message>
        <source>Opened %1</source>
        <translation>%1 を開きました</translation>
    </message>
    <message numerus="yes">
        <source> (+%n more import note(s))</source>
        <translation>
            <numerusform> (ほか %n 件の読み込みに関する注意)</numerusform>
        </translation>
    </message>
    <message>
        <source>Opened %1. %2</source>
        <translation>%1 を開きました。%2</translation>
    </message>
    <message>
        <source>Clear Recent Files</source>
        <translation>最近使用したファイルをクリア</translation>
    </message>
    <message>
        <source>Clear Recent Folders</source>
        <translation>最近使用したフォルダーをクリア</translation>
    </message>
    <message>
        <source>
Folder with %1 layers%2</source>
        <translation>
%1 個のレイヤーを含むフォルダー%2</translation>
    </message>
    <message>
        <source>
Collapsed</source>
        <translation>
折りたたみ</translation>
    </message>
    <message>
        <source>%1
%2% opacity%3%4%5%6%7%8</source>
        <translation>%1
不透明度 %2%%3%4%5%6%7%8</translation>
    </message>
    <message>
        <source>
Hidden by parent folder</source>
        <translation>
親フォルダーにより非表示</translation>
    </message>
    <message>
        <source>
Locked</source>
        <translation>
ロック</translation>
    </message>
    <message>
        <source>
Transparent pixels locked</source>
        <translation>
透明ピクセルをロック</translation>
    </message>
    <message>
        <source>
Layer mask</source>
        <translation>
レイヤーマスク</translation>
    </message>
    <message>
        <source>
Clipped to the layer below</source>
        <translation>
下のレイヤーにクリップ</translation>
    </message>
    <message>
        <source>mask</source>
        <translation>マスク</translation>
    </message>
    <message>
        <source>clipped</source>
        <translation>クリップ</translation>
    </message>
    <message>
        <source>Layer visible. Click to hide.</source>
        <translation>レイヤーは表示されています。クリックすると非表示にします。</translation>
    </message>
    <message>
        <source>Layer hidden. Click to show.</source>
        <translation>レイヤーは非表示です。クリックすると表示します。</translation>
    </message>
    <message>
        <source>Layer and mask are linked. Click to unlink.</source>
        <translation>レイヤーとマスクはリンクされています。クリックするとリンクを解除します。</translation>
    </message>
    <message>
        <source>Layer and mask are unlinked. Click to link.</source>
        <translation>レイヤーとマスクはリンクされていません。クリックするとリンクします。</translation>
    </message>
    <message>
        <source>Folder layer</source>
        <translation>フォルダーレイヤー</translation>
    </message>
    <message>
        <source>Adjustment Layer</source>
        <translation>調整レイヤー</translation>
    </message>
    <message>
        <source>Text layer</source>
        <translation>テキストレイヤー</translation>
    </message>
    <message>
        <source>Layer pixels. Click to edit them instead of the mask.</source>
        <translation>レイヤーのピクセルです。クリックするとマスクではなくピクセルを編集します。</translation>
    </message>
    <message>
        <source>Layer thumbnail</source>
        <translation>レイヤーのサムネール</translation>
    </message>
    <message>
        <source>Clipped to the layer below. Click to release.</source>
        <translation>下のレイヤーにクリップされています。クリックすると解除します。</translation>
    </message>
    <message>
        <source>Folder is empty</source>
        <translation>フォルダーは空です</translation>
    </message>
    <message>
        <source>Collapse folder</source>
        <translation>フォルダーを折りたたむ</translation>
    </message>
    <message>
        <source>Expand folder</source>
        <translation>フォルダーを展開</translation>
    </message>
    <message>
        <source>Layer mask. Click to edit it with the paint tools, Alt-click to view it, Shift-click to disable it.</source>
        <translation>レイヤーマスクです。クリックするとペイントツールで編集、Alt キーを押しながらクリックで表示、Shift キーを押しながらクリックで無効にします。</translation>
    </message>
    <message>
        <source>Layer styles. Click to edit them.</source>
        <translation>レイヤースタイルです。クリックすると編集します。</translation>
    </message>
    <message>
        <source>Linked smart object. Click to open the linked file.</source>
        <translation>リンクされたスマートオブジェクトです。クリックするとリンクファイルを開きます。</translation>
    </message>
    <message>
        <source>Smart object. Click to edit its contents.</source>
        <translation>スマートオブジェクトです。クリックすると内容を編集します。</translation>
    </message>
    <message>
        <source>%1 by folder</source>
        <translation>%1 (フォルダーによる)</translation>
    </message>
    <message>
        <source>This Smart Filter stack contains unsupported Photoshop data. Velmor preserves it unchanged, so the controls are disabled.</source>
        <translation>このスマートフィルターには未対応の Photoshop データが含まれています。Velmor はそれを変更せずに保持するため、コントロールは無効になっています。</translation>
    </message>
    <message>
        <source>This Smart Object is preview-locked. Its Smart Filters are preserved unchanged.</source>
        <translation>このスマートオブジェクトはプレビューがロックされています。スマートフィルターは変更されずに保持されます。</translation>
    </message>
    <message>
        <source>Gaussian Blur</source>
        <translation>ぼかし (ガウス)</translation>
    </message>
    <message>
        <source> (%1 px)</source>
        <translation> (%1 px)</translation>
    </message>
    <message>
        <source>High Pass</source>
        <translation>ハイパス</translation>
    </message>
    <message>
        <source>Median</source>
        <translation>明るさの中間値</translation>
    </message>
    <message>
        <source>Dust &amp; Scratches</source>
        <translation>ダスト＆スクラッチ</translation>
    </message>
    <message>
        <source> (Radius %1 px, Threshold %2)</source>
        <translation> (半径 %1 px、しきい値 %2)</translation>
    </message>
    <message>
        <source>Surface Blur</source>
        <translation>ぼかし (表面)</translation>
    </message>
    <message>
        <source>Unsupported Smart Filter</source>
        <translation>未対応のスマートフィルター</translation>
    </message>
    <message>
        <source>Smart Filters visible. Click to hide.</source>
        <translation>スマートフィルターは表示されています。クリックすると非表示にします。</translation>
    </message>
    <message>
        <source>Smart Filters hidden. Click to show.</source>
        <translation>スマートフィルターは非表示です。クリックすると表示します。</translation>
    </message>
    <message>
        <source>Smart Filters</source>
        <translation>スマートフィルター</translation>
    </message>
    <message>
        <source>Shared Smart Filter mask. Click to edit it, Ctrl-click to load it as a selection, Alt-click to view it, or Shift-click to disable it.</source>
        <translation>共有スマートフィルターマスクです。クリックで編集、Ctrl キーを押しながらクリックで選択範囲として読み込み、Alt キーを押しながらクリックで表示、Shift キーを押しながらクリックで無効にします。</translation>
    </message>
    <message>
        <source>Smart Filter visible. Click to hide.</source>
        <translation>スマートフィルターは表示されています。クリックすると非表示にします。</translation>
    </message>
    <message>
        <source>Smart Filter hidden. Click to show.</source>
        <translation>スマートフィルターは非表示です。クリックすると表示します。</translation>
    </message>
    <message>
        <source>Edit Smart Filter</source>
        <translation>スマートフィルターを編集</translation>
    </message>
    <message>
        <source>Smart Filter actions</source>
        <translation>スマートフィルターの操作</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>モード</translation>
    </message>
    <message>
        <source>Supported Files</source>
        <translation>対応ファイル</translation>
    </message>
    <message>
        <source>Photoshop Documents</source>
        <translation>Photoshop ドキュメント</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>All Files (*.*)</source>
        <translation>すべてのファイル (*.*)</translation>
    </message>
    <message>
        <source>&amp;%1 %2</source>
        <translation>&amp;%1 %2</translation>
    </message>
    <message>
        <source>Recent Files %1-%2</source>
        <translation>最近使用したファイル %1-%2</translation>
    </message>
    <message>
        <source>Recent Folders %1-%2</source>
        <translation>最近使用したフォルダー %1-%2</translation>
    </message>
    <message>
        <source>Folder %1</source>
        <translation>フォルダー %1</translation>
    </message>
    <message>
        <source>Text: %1</source>
        <translation>テキスト: %1</translation>
    </message>
    <message>
        <source>Open pattern as image</source>
        <translation>パターンを画像として開く</translation>
    </message>
    <message>
        <source>Opened pattern &quot;%1&quot; as a new image</source>
        <translation>パターン「%1」を新しい画像として開きました</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Open source photo editing. Free forever, no subscriptions.</source>
        <translation>オープンソースの写真編集。ずっと無料、サブスクリプションなし。</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>Starting workspace...</source>
        <translation>ワークスペースを起動しています...</translation>
    </message>
    <message>
        <source>Velmor is ready.</source>
        <translation>Velmor の準備ができました。</translation>
    </message>
    <message>
        <source>Settings file:</source>
        <translation>設定ファイル:</translation>
    </message>
    <message>
        <source>Open Settings Folder</source>
        <translation>設定フォルダーを開く</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Could not open settings folder.</source>
        <translation>設定フォルダーを開けませんでした。</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>アップデートを確認しています...</translation>
    </message>
    <message>
        <source>Update checks are disabled.</source>
        <translation>アップデートの確認は無効です。</translation>
    </message>
    <message>
        <source>Update available: Velmor %1.</source>
        <translation>アップデートがあります: Velmor %1。</translation>
    </message>
    <message>
        <source>Update available.</source>
        <translation>アップデートがあります。</translation>
    </message>
    <message>
        <source>Velmor is up to date (%1).</source>
        <translation>Velmor は最新です (%1)。</translation>
    </message>
    <message>
        <source>Velmor is up to date.</source>
        <translation>Velmor は最新です。</translation>
    </message>
    <message>
        <source>Update check failed.</source>
        <translation>アップデートの確認に失敗しました。</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Edit Gradient Stops</source>
        <translation>グラデーションの分岐点を編集</translation>
    </message>
    <message>
        <source>Location %</source>
        <translation>位置 %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Alpha %</source>
        <translation>アルファ %</translation>
    </message>
    <message>
        <source>Preset...</source>
        <translation>プリセット...</translation>
    </message>
    <message>
        <source>Choose Color...</source>
        <translation>カラーを選択...</translation>
    </message>
    <message>
        <source>Add Stop</source>
        <translation>分岐点を追加</translation>
    </message>
    <message>
        <source>Remove Stop</source>
        <translation>分岐点を削除</translation>
    </message>
    <message>
        <source>Reset to FG/BG</source>
        <translation>描画色 / 背景色に戻す</translation>
    </message>
    <message>
        <source>Choose Gradient Stop Color</source>
        <translation>グラデーションの分岐点のカラーを選択</translation>
    </message>
    <message>
        <source>Photo Looks</source>
        <translation>フォトルック</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>シャープ</translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>変形</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>ノイズ</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>ピクセレート</translation>
    </message>
    <message>
        <source>Stylize</source>
        <translation>表現手法</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation>色調補正</translation>
    </message>
    <message>
        <source>Photoshop Document</source>
        <translation>Photoshop ドキュメント</translation>
    </message>
    <message>
        <source>PNG Image</source>
        <translation>PNG 画像</translation>
    </message>
    <message>
        <source>JPEG Image</source>
        <translation>JPEG 画像</translation>
    </message>
    <message>
        <source>Bitmap Image</source>
        <translation>ビットマップ画像</translation>
    </message>
    <message>
        <source>TIFF Image</source>
        <translation>TIFF 画像</translation>
    </message>
    <message>
        <source>WebP Image</source>
        <translation>WebP 画像</translation>
    </message>
    <message>
        <source>GIF Image</source>
        <translation>GIF 画像</translation>
    </message>
    <message>
        <source>Aseprite Image</source>
        <translation>Aseprite 画像</translation>
    </message>
    <message>
        <source>Targa Image</source>
        <translation>Targa 画像</translation>
    </message>
    <message>
        <source>Windows Icon</source>
        <translation>Windows アイコン</translation>
    </message>
    <message>
        <source>Windows Cursor</source>
        <translation>Windows カーソル</translation>
    </message>
    <message>
        <source>PCX Image</source>
        <translation>PCX 画像</translation>
    </message>
    <message>
        <source>Amiga IFF Image</source>
        <translation>Amiga IFF 画像</translation>
    </message>
    <message>
        <source>Camera Raw Image</source>
        <translation>Camera Raw 画像</translation>
    </message>
    <message>
        <source>HEIF Image</source>
        <translation>HEIF 画像</translation>
    </message>
    <message>
        <source>%1
Mixed selection</source>
        <translation>%1
混在した選択</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>レイヤー %1</translation>
    </message>
    <message>
        <source>Collapse panel</source>
        <translation>パネルを折りたたむ</translation>
    </message>
    <message>
        <source>Expand panel</source>
        <translation>パネルを展開</translation>
    </message>
</context>
<context>
    <name>velmor::ui::HotkeyEditorPanel</name>
    <message>
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Click to assign</source>
        <translation>クリックして割り当て</translation>
    </message>
    <message>
        <source>Use here instead</source>
        <translation>ここで使う</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>すべてリセット</translation>
    </message>
    <message>
        <source>%1 is already used by %2.</source>
        <translation>%1 は %2 で使われています。</translation>
    </message>
</context>
<context>
    <name>velmor::ui::ChannelPanel</name>
    <message>
        <source>New alpha channel</source>
        <translation>新規アルファチャンネル</translation>
    </message>
    <message>
        <source>Save selection as channel</source>
        <translation>選択範囲をチャンネルとして保存</translation>
    </message>
    <message>
        <source>Load channel as selection</source>
        <translation>チャンネルを選択範囲として読み込む</translation>
    </message>
    <message>
        <source>Rename channel</source>
        <translation>チャンネル名を変更</translation>
    </message>
    <message>
        <source>Invert channel</source>
        <translation>チャンネルを反転</translation>
    </message>
    <message>
        <source>Delete channel</source>
        <translation>チャンネルを削除</translation>
    </message>
    <message>
        <source>Show the normal composite image.</source>
        <translation>通常の合成画像を表示します。</translation>
    </message>
    <message>
        <source>Preview this component as grayscale. Component channels are read-only.</source>
        <translation>このカラー成分をグレースケールでプレビューします。成分チャンネルは読み取り専用です。</translation>
    </message>
    <message>
        <source>Select for a grayscale view. Check to show a colored overlay.</source>
        <translation>選択するとグレースケールで表示します。チェックするとカラーのオーバーレイを表示します。</translation>
    </message>
    <message>
        <source>Spot channels can be previewed but not edited.</source>
        <translation>スポットチャンネルはプレビューできますが、編集はできません。</translation>
    </message>
    <message>
        <source>Temporary selection mask. White selects, black masks, and gray creates partial selection.</source>
        <translation>一時的な選択範囲マスクです。白は選択、黒はマスク、グレーは部分的な選択になります。</translation>
    </message>
    <message>
        <source>Ctrl-click to load this channel as a selection.</source>
        <translation>Ctrl キーを押しながらクリックすると、このチャンネルを選択範囲として読み込みます。</translation>
    </message>
</context>
</TS>
